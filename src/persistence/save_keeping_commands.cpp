// save_keeping_commands.cpp — export FILE, import FILE, backups.
#include "persistence/save_keeping_commands.h"

#include "automation/automation.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "persistence/save_backups.h"
#include "persistence/save_string.h"
#include "persistence/save_transfer.h"

namespace df {

void CommandsSaveKeeping(Automation& a) {
  a.Add("export", "export FILE", [](GameHost& h, const CommandArgs& x) {
    x.Expect(1, 1, "export FILE");
    std::string why;
    if (!ExportSave(h.game().ctx(), x[0], &why)) throw CommandError(why);
    return Json{{"path", x[0]}};
  });
  a.Add("import", "import FILE", [](GameHost& h, const CommandArgs& x) {
    x.Expect(1, 1, "import FILE");
    std::string why;
    // A refused import throws here, before the relaunch, so the running game keeps its scene and
    // the caller gets the reason as the command's error.
    if (!ImportSave(h.game().ctx(), x[0], &why)) throw CommandError(why);
    // The scene was built from the old game: start again on the new one.
    h.Relaunch();
    return Json{{"imported", true}};
  });
  a.Add("backups", "backups", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "backups");
    Json rows = Json::array();
    // Rows keep the list's order, newest first, which is also the order LoadNewestBackup tries
    // them in.
    for (const SaveBackup& b : ListBackups(h.game().ctx().dataDir)) {
      // A fresh record for each backup: the text is parsed into it rather than into the game's own
      // record, and a partial read cannot leak into the next row.
      DataManager scratch;
      const bool whole = ReadSaveString(b.text, scratch).ok;
      Json row{{"path", b.path}, {"timeMs", b.unixMillis}, {"whole", whole}};
      // A backup that does not parse is still listed, with "whole" false and no gold or stage, so
      // readers must check "whole" first.
      if (whole) {
        row["gold"] = scratch.currentGold.ToString();
        row["stage"] = scratch.currentStage;
      }
      rows.push_back(row);
    }
    return Json{{"backups", rows}};
  });
}

}  // namespace df
