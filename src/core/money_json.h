// money_json.h — how a Money reads and writes in automation and content files.
//
// Written as {"value":1.5,"unit":1,"text":"1.5 A"}. Read from a number (the
// double constructor), "V@U" (the two-field constructor), {"value":…,"unit":…},
// or any other text (the parser, which never fails).
#pragma once

#include "core/money.h"
#include "engine/automation/registry.h"

namespace df {

// The automation's money argument forms: V, V@U or "TEXT".
bool ParseMoneyArgument(std::string_view text, Money& out);

}  // namespace df
