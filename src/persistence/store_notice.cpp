// store_notice.cpp — telling the player, on the instruction line, that the
// store cannot keep their progress or that a damaged save was kept aside. The
// log says it for us; this says it where a player looks.
#include "engine/context.h"
#include "persistence/save_and_load.h"
#include "ui/option_manager.h"

namespace df {

void SaveAndLoad::TellStoreTrouble() {
  PersistenceStatics& s = ctx().Get<PersistenceStatics>();
  if (s.storeTrouble == PersistenceStatics::StoreTrouble::None || s.storeTroubleShown) return;
  GameObject* o = scene().Find("OptionManager");
  OptionManager* options = o ? o->GetComponent<OptionManager>() : nullptr;
  if (!options) return;
  const bool korean = LanguageNum(ctx()) == 1;
  const char* text = nullptr;
  if (s.storeTrouble == PersistenceStatics::StoreTrouble::CannotSave)
    text = korean ? "저장 공간에 기록할 수 없어 진행 상황이 저장되지 않습니다"
                  : "无法写入存储空间，游戏进度不会被保存";
  else if (s.storeTrouble == PersistenceStatics::StoreTrouble::RestoredFromBackup)
    text = korean ? "저장 데이터가 손상되어 따로 보관하고 가장 최근 백업에서 이어서 시작합니다"
                  : "存档已损坏，已另行保留，现在从最近的备份继续";
  else
    text = korean ? "저장 데이터가 손상되어 따로 보관하고 새 게임을 시작합니다"
                  : "存档已损坏，已另行保留，现在开始新游戏";
  options->ShowInstruction(text, false);
  s.storeTroubleShown = true;
}

}  // namespace df
