// The new-window decision as a table: each row sets what differs from an
// ordinary natural-mode situation (engine on, no keys, no lists, no rules,
// opener loaded, outside the grace period) and states the verdict.
#include "engine/PopupDecision.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using pel::engine::decidePopup;
using pel::engine::PopupInputs;

namespace {

// One row of the table. The verdict is pinned by two results, refuse and openerNotReady, and set
// holds only the inputs that differ from base().
struct Case {
    // Becomes the test's name through the generator at the end, so it must be unique and hold only
    // letters, digits and underscores.
    std::string name;
    std::function<void(PopupInputs&)> set;
    bool refuse;
    // Defaulted so that a row may stop after refuse; the rows with ready state 0 spell it out as
    // true.
    bool openerNotReady = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The starting point is itself refused, as the first row checks with a setter that does nothing. A
// row expecting admission therefore shows that its own changes brought it about.
PopupInputs base()
{
    PopupInputs in;
    in.engineOn = true;
    in.naturalMode = true;
    in.preventWin = true;
    in.validClick = false;
    in.openerReadyState = 4;
    return in;
}

// Both fields are needed for admission in natural mode: the rows that set just one of them expect
// a refusal.
void inGrace(PopupInputs& in)
{
    in.validClick = true;
    in.preventWin = false;
}

// A function-local static is built on first use, so the table does not depend on the
// initialisation order of other globals.
const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        // Grace period in natural mode.
        {"NoClickIsRefused", [](PopupInputs&) {}, true},
        {"ValidClickInGraceIsAdmitted", inGrace, false},
        {"ValidClickAfterGraceIsRefused", [](PopupInputs& in) { in.validClick = true; }, true},
        {"InvalidClickInGraceIsRefused", [](PopupInputs& in) { in.preventWin = false; }, true},
        // Strict mode refuses even a requested window.
        {"StrictRefusesInGrace",
         [](PopupInputs& in) {
             // These inputs alone are admitted, so the refusal here comes from strict mode.
             inGrace(in);
             in.naturalMode = false;
         },
         true},
        {"StrictRefusesValidClickOutsideGrace",
         [](PopupInputs& in) {
             in.validClick = true;
             in.naturalMode = false;
         },
         true},
        // Ctrl or Shift override.
        {"CtrlAdmits", [](PopupInputs& in) { in.ctrlHeld = true; }, false},
        {"ShiftAdmitsInStrict",
         [](PopupInputs& in) {
             in.shiftHeld = true;
             in.naturalMode = false;
         },
         false},
        {"CtrlAdmitsAgainstDisallowRule",
         [](PopupInputs& in) {
             in.ctrlHeld = true;
             in.disallowedSite = true;
         },
         false},
        {"CtrlAdmitsAfterDisabledClass",
         [](PopupInputs& in) {
             in.ctrlHeld = true;
             in.classInDisabledList = true;
         },
         false},
        {"CtrlWithEnabledClassButInvalidClickIsRefused",
         [](PopupInputs& in) {
             // Ctrl alone admits, but a class in the enabled list makes the click decide:
             // validClick is still false from base(), so the window is refused.
             in.ctrlHeld = true;
             in.classInEnabledList = true;
         },
         true},
        {"CtrlWithEnabledClassAndValidClickIsAdmitted",
         [](PopupInputs& in) {
             in.ctrlHeld = true;
             in.classInEnabledList = true;
             in.validClick = true;
         },
         false},
        {"CtrlWithBothListsInvalidClickIsRefused",
         [](PopupInputs& in) {
             // The enabled list outweighs the disabled one here: Ctrl with only the disabled list
             // would admit.
             in.ctrlHeld = true;
             in.classInEnabledList = true;
             in.classInDisabledList = true;
         },
         true},
        // Enabled list: a valid click overrides without keys, even in strict mode.
        {"EnabledClassValidClickAdmitsInStrict",
         [](PopupInputs& in) {
             // preventWin stays true, so the admission owes nothing to the grace period.
             in.classInEnabledList = true;
             in.validClick = true;
             in.naturalMode = false;
         },
         false},
        {"EnabledClassValidClickAdmitsOutsideGrace",
         [](PopupInputs& in) {
             in.classInEnabledList = true;
             in.validClick = true;
         },
         false},
        // Disabled list without keys.
        {"DisabledClassRefusesInGrace",
         [](PopupInputs& in) {
             inGrace(in);
             in.classInDisabledList = true;
         },
         true},
        {"DisabledClassRefusesWithEngineOff",
         [](PopupInputs& in) {
             // Switching the engine off admits in the rows further down, yet a class in the
             // disabled list is still refused.
             in.engineOn = false;
             in.classInDisabledList = true;
         },
         true},
        // Allow and disallow rules.
        {"AllowRuleAdmitsInStrict",
         [](PopupInputs& in) {
             in.allowedSite = true;
             in.naturalMode = false;
         },
         false},
        {"AllowRuleAdmitsAfterDisabledClass",
         [](PopupInputs& in) {
             // An allow rule lifts the refusal by the disabled list, just as Ctrl does.
             in.allowedSite = true;
             in.classInDisabledList = true;
             in.naturalMode = false;
         },
         false},
        {"DisallowRuleRefusesInGrace",
         [](PopupInputs& in) {
             inGrace(in);
             in.disallowedSite = true;
         },
         true},
        {"AllowBeatsDisallow",
         [](PopupInputs& in) {
             in.allowedSite = true;
             in.disallowedSite = true;
         },
         false},
        // Engine off.
        {"EngineOffAdmits",
         [](PopupInputs& in) {
             in.engineOn = false;
             in.naturalMode = false;
         },
         false},
        {"EngineOffIgnoresDisallowRule",
         [](PopupInputs& in) {
             in.engineOn = false;
             in.disallowedSite = true;
         },
         false},
        // Opener not ready.
        {"OpenerNotReadyAdmitsInStrict",
         [](PopupInputs& in) {
             // Strict mode and the disallow rule would each refuse a loaded opener's window; ready
             // state 0 overrides both and is reported in openerNotReady.
             in.openerReadyState = 0;
             in.naturalMode = false;
             in.disallowedSite = true;
         },
         false, true},
        {"OpenerNotReadyStillRefusesDisabledClass",
         [](PopupInputs& in) {
             // The flag is reported even when the verdict is a refusal, so the two results must be
             // checked separately.
             in.openerReadyState = 0;
             in.classInDisabledList = true;
         },
         true, true},
        {"OpenerLoadingIsNotReadyStateZero", [](PopupInputs& in) { in.openerReadyState = 1; }, true},
    };
    return table;
}

class PopupDecisionTable : public ::testing::TestWithParam<Case> {};

TEST_P(PopupDecisionTable, Verdict)
{
    // Each row starts from a fresh base(), so no setting carries over from another row.
    PopupInputs in = base();
    GetParam().set(in);
    const auto v = decidePopup(in);
    // EXPECT rather than ASSERT, so a wrong verdict does not hide a wrong flag.
    EXPECT_EQ(v.refuse, GetParam().refuse);
    EXPECT_EQ(v.openerNotReady, GetParam().openerNotReady);
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupDecisionTable, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
