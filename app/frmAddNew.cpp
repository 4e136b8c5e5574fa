#include "app/frmAddNew.h"

#include "app/MainUi.h"
#include "app/RuleText.h"
#include "app/frmMain.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "controls/OleColor.h"
#include "engine/ModMain.h"
#include "engine/Rule.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "engine/modEnum.h"
#include "platform/core/AsciiText.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/MessageBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <span>

namespace pel::app {

namespace {

namespace rt = engine::rule_type;

constexpr std::uint32_t kFrameColour = 0xDC8764;
constexpr std::uint32_t kFieldColour = 0xFFCC99;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xE0E0E0;
constexpr std::uint32_t kBlackText = 0x000000;
constexpr std::uint32_t kRedText = 0x0000FF;
constexpr int kMaxField = 256;
constexpr int kButtonsTopAddress = 3585;
constexpr int kButtonsTopManual = 6015;
constexpr int kCaptureIntervalMs = 200;

void setBoxColour(QLineEdit* box, std::uint32_t colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, controls::OleColor::toColor(colour));
    box->setPalette(palette);
}

// Text cut before its first NUL character.
std::string beforeNul(const std::string& text)
{
    return text.substr(0, text.find('\0'));
}

} // namespace

frmAddNew::frmAddNew(frmMain& owner, engine::clsMain& engine, WindowList windows)
    : QDialog(&owner, kFixedDialogFlags)
    , owner_(owner)
    , engine_(engine)
    , windows_(std::move(windows))
{
    if (!windows_.get)
        windows_.get = [&engine] { return engine.WatchDog().GetWindowList(); };
    if (!windows_.resetCount)
        windows_.resetCount = [&engine] { engine.WatchDog().ResetWindowCount(); };
    using controls::into;
    using controls::kNoText;
    using K = MainKind;
    setUpDialog(this, "frmAddNew", QString::fromUtf8(kProgramTitle));
    const auto D = kDesignColour;
    const MainControlRow rows[] = {
        // clang-format off
        {"FXPanel4", K::Panel, nullptr, {60, 60, 6120, 3465}, "", kNoText, kFrameColour, into(FXPanel4)},
        {"lclActiveBrowsers", K::Label, "FXPanel4", {90, 45, 4000, 240}, "Add new rule", 45, D, into(lclActiveBrowsers)},
        {"FXPanel1", K::Panel, "FXPanel4", {45, 330, 6030, 3090}, "", kNoText, kFieldColour, into(FXPanel1)},
        {"Label1", K::Label, "FXPanel1", {90, 60, 5850, 420}, "Enter below URL or an part of URL to enable/disable popups in specified site.", 41, D, into(Label1)},
        {"Label2", K::Label, "FXPanel1", {90, 510, 5850, 240}, "Example: to match www.example.com type 'example'", 42, D, into(Label2)},
        {"lblRuleText", K::Label, "FXPanel1", {90, 870, 1200, 240}, "&Rule", 170, D, into(lblRuleText)},
        {"txtNewItem", K::EditBox, "FXPanel1", {1320, 840, 4620, 300}, "", kNoText, D, into(txtNewItem)},
        {"lblClassName", K::Label, "FXPanel1", {90, 1230, 1200, 240}, "C&lass name", 171, D, into(lblClassName)},
        {"txtClass", K::EditBox, "FXPanel1", {1320, 1200, 4620, 300}, "", kNoText, D, into(txtClass)},
        {"optAllow", K::OptionButton, "FXPanel1", {90, 1650, 5850, 285}, "&Allow popups and ads", 43, D, into(optAllow)},
        {"optDisallow", K::OptionButton, "FXPanel1", {90, 1980, 5850, 285}, "&Disallow all popups and ads", 44, D, into(optDisallow)},
        {"optDisallowSite", K::OptionButton, "FXPanel1", {90, 2310, 5850, 285}, "Disallow &URL", 114, D, into(optDisallowSite)},
        {"optManual", K::OptionButton, "FXPanel1", {90, 2640, 5850, 285}, "&Select popup(window) manually", 155, D, into(optManual)},
        {"pnlManual", K::Panel, nullptr, {60, 3585, 6120, 2370}, "", kNoText, kFrameColour, into(pnlManual)},
        {"lblSelect", K::Label, "pnlManual", {90, 45, 3000, 240}, "Manually select", 151, D, into(lblSelect)},
        {"cmdRefresh", K::HoverButton, "pnlManual", {4860, 30, 1200, 255}, "Refresh", 153, D, into(cmdRefresh)},
        {"FXPanel2", K::Panel, "pnlManual", {45, 330, 6030, 1995}, "", kNoText, kFieldColour, into(FXPanel2)},
        {"lblManualHelp", K::Label, "FXPanel2", {90, 45, 5850, 630}, "Select window from list or use 'Sniff out'; press button and point and click the window caption in a desktop that you want to add to rules list.", 152, D, into(lblManualHelp)},
        {"lstAllClasses", K::List, "FXPanel2", {45, 720, 5940, 1230}, "", kNoText, D, into(lstAllClasses)},
        {"pnlButtons", K::Panel, nullptr, {60, kButtonsTopAddress, 6120, 375}, "", kNoText, kWhite, into(pnlButtons)},
        {"cmdSniff", K::HoverButton, "pnlButtons", {60, 45, 1500, 285}, "Sniff out", 154, D, into(cmdSniff)},
        {"cmdApply", K::HoverButton, "pnlButtons", {3360, 45, 1260, 285}, "Add", 46, D, into(cmdApply)},
        {"cmdClose", K::HoverButton, "pnlButtons", {4800, 45, 1260, 285}, "Close", 47, D, into(cmdClose)},
        // clang-format on
    };
    buildMainControls(this, std::span<const MainControlRow>(rows));
    for (QLabel* label : {Label1, Label2, lblManualHelp})
        label->setWordWrap(true);
    lblRuleText->setBuddy(txtNewItem);
    lblClassName->setBuddy(txtClass);
    txtNewItem->setMaxLength(kMaxField);
    txtClass->setMaxLength(kMaxField);
    optAllow->setChecked(true);
    cmdSniff->setForeColor(kWhite);
    pnlManual->hide();
    setFixedSize(tw(kClientWidth), tw(kAddressHeight));

    for (QRadioButton* option : {optAllow, optDisallow, optDisallowSite, optManual})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Layout();
        });
    connect(cmdRefresh, &controls::HoverControl::Click, this, &frmAddNew::FillWindowList);
    connect(lstAllClasses, &controls::ListBoxEx::DblClick, this,
            [this] { PickWindow(lstAllClasses->mcListBox->currentRow()); });
    lstAllClasses->mcListBox->installEventFilter(this);
    connect(cmdSniff, &controls::HoverControl::Click, this, &frmAddNew::cmdSniff_Click);
    cmdApply->setDefault(true); // Enter anywhere in the dialog
    cmdClose->setCancel(true);  // Escape anywhere in the dialog
    connect(cmdApply, &controls::HoverControl::Click, this, &frmAddNew::cmdApply_Click);
    connect(cmdClose, &controls::HoverControl::Click, this, &frmAddNew::cmdClose_Click);
    tmrSniff.setInterval(kCaptureIntervalMs);
    connect(&tmrSniff, &QTimer::timeout, this, &frmAddNew::tmrSniff_Timer);

    // Load.
    owner_.translate(this);
    engine::CenterForm(*this);
}

frmAddNew::~frmAddNew() = default;

int frmAddNew::SelectedType() const
{
    if (optDisallow->isChecked())
        return rt::Disallow;
    if (optDisallowSite->isChecked())
        return rt::Block;
    if (optManual->isChecked())
        return rt::Window;
    return rt::Allow;
}

bool frmAddNew::Prepare(std::optional<std::size_t> position, const std::string& initialText)
{
    engine::RuleList& rules = engine_.Rules();
    if (position) {
        if (*position >= rules.size())
            return false;
        const engine::Rule& rule = rules[*position];
        if (rule.RuleType == rt::Window) {
            const auto parts = splitWindowRule(rule.text);
            if (!parts)
                return false;
            txtNewItem->setText(qs(parts->first));
            txtClass->setText(qs(parts->second));
        } else {
            txtNewItem->setText(qs(rule.text));
        }
        switch (rule.RuleType) {
        case rt::Allow: optAllow->setChecked(true); break;
        case rt::Disallow: optDisallow->setChecked(true); break;
        case rt::Block: optDisallowSite->setChecked(true); break;
        case rt::Window: optManual->setChecked(true); break;
        default: break; // the design's choice stays
        }
        editMode_ = true;
        position_ = *position;
        setWindowTitle(qs(owner_.langText(48)));
        cmdApply->setCaption(QStringLiteral("&OK"));
    } else {
        editMode_ = false;
        txtNewItem->setText(qs(initialText));
    }
    FillWindowList();
    Layout();
    return true;
}

bool frmAddNew::ShowAddForm(std::optional<std::size_t> position, const std::string& initialText)
{
    if (!Prepare(position, initialText))
        return false;
    exec();
    return true;
}

void frmAddNew::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    txtNewItem->setFocus();
}

void frmAddNew::setTopmost(bool on)
{
    engine::clsWndUtils* utils = owner_.engineWindowUtils();
    if (!utils)
        return;
    const platform::WindowHandle me = platform::desktop().handleOf(this);
    if (on)
        utils->MakeTopMost(me);
    else
        utils->MakeNormal(me);
}

void frmAddNew::setClassBox(bool on)
{
    txtClass->setEnabled(on);
    setBoxColour(txtClass, on ? kWhite : kGrey);
    if (!on)
        txtClass->clear();
}

void frmAddNew::Layout()
{
    const bool manual = optManual->isChecked();
    pnlButtons->move(pnlButtons->x(), tw(manual ? kButtonsTopManual : kButtonsTopAddress));
    setFixedSize(tw(kClientWidth), tw(manual ? kManualHeight : kAddressHeight));
    pnlManual->setVisible(manual);
    setClassBox(manual);
    if (!manual && capture_)
        cmdSniff_Click(); // capture fills the class box, which is gone now
    setHoverEnabled(cmdSniff, manual);
    if (manual)
        cmdSniff->setForeColor(kBlackText);
    setTopmost(manual);
}

void frmAddNew::FillWindowList()
{
    lstAllClasses->mcListBox->clear();
    pairs_.clear();
    const std::string list = windows_.get ? windows_.get() : std::string();
    if (list.empty())
        return;
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t sep = list.find(engine::kWindowRuleSeparator, start);
        fields.push_back(list.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        if (sep == std::string::npos)
            break;
        start = sep + 1;
    }
    for (std::size_t i = 0; i + 1 < fields.size(); i += 3) {
        const std::string cls(platform::trimmed(fields[i], platform::kSpace));
        const std::string title(platform::trimmed(fields[i + 1], platform::kSpace));
        lstAllClasses->mcListBox->addItem(qs(cls + " : " + title));
        pairs_.emplace_back(cls, title);
    }
}

void frmAddNew::PickWindow(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= pairs_.size())
        return;
    txtNewItem->setText(qs(pairs_[static_cast<std::size_t>(row)].second));
    txtClass->setText(qs(pairs_[static_cast<std::size_t>(row)].first));
}

void frmAddNew::cmdSniff_Click()
{
    if (capture_) {
        cmdSniff->setForeColor(kBlackText);
        capture_ = false;
        tmrSniff.stop();
    } else {
        capture_ = true;
        tmrSniff.start();
        cmdSniff->setForeColor(kRedText);
    }
}

bool frmAddNew::isOwnWindow() const
{
    platform::Desktop& d = platform::desktop();
    const platform::WindowHandle foreground = d.foregroundWindow();
    // One the program made itself, not one that only claims its process.
    return foreground != 0 && d.widgetOf(foreground) != nullptr;
}

void frmAddNew::tmrSniff_Timer()
{
    if (!engine_.WindowClicked())
        return;
    engine_.WindowClicked(false);
    const std::string cls = beforeNul(utf8(owner_.pnlActiveCls->caption()));
    const std::string title = beforeNul(utf8(owner_.pnlActiveTitle->caption()));
    if (!capture_ || platform::asciiEqualNoCase(title, engine::kLongTitle)
        || platform::trimmed(title, platform::kSpace).empty() || isOwnWindow())
        return;
    txtNewItem->setText(qs(title));
    txtClass->setText(qs(cls));
}

std::optional<std::string> frmAddNew::storableText()
{
    const std::string text = utf8(txtNewItem->text());
    const bool window = optManual->isChecked();
    const std::string cls = window ? utf8(txtClass->text()) : std::string();
    if (!isStorableRuleField(text) || !isStorableRuleField(cls)) {
        platform::MsgBox(owner_.langText(kRuleFieldRefusedText), platform::vbExclamation, kProgramTitle);
        return std::nullopt;
    }
    return window ? windowRuleText(text, cls) : text;
}

void frmAddNew::saveRules()
{
    const Result<void> written = engine_.WriteEnabledList();
    if (!written)
        platform::MsgBox(written.message(), platform::vbExclamation, kProgramTitle);
}

void frmAddNew::cmdApply_Click()
{
    const std::string typed = utf8(txtNewItem->text());
    if (platform::trimmed(typed, platform::kWhitespace).empty())
        return;
    const bool window = optManual->isChecked();
    if (!editMode_ && window && (txtClass->text().isEmpty() || typed.empty())) {
        platform::MsgBox(owner_.langText(149));
        return;
    }
    const std::optional<std::string> text = storableText();
    if (!text)
        return;
    const Result<void> stored =
        editMode_ ? engine_.Rules().Set(position_, SelectedType(), *text) : engine_.Rules().Add(SelectedType(), *text);
    if (!stored) {
        platform::MsgBox(stored.message(), platform::vbExclamation, kProgramTitle);
        return;
    }
    if (window && windows_.resetCount)
        windows_.resetCount();
    saveRules();
    if (editMode_) {
        cmdClose_Click();
        return;
    }
    txtNewItem->clear();
    txtClass->clear();
    txtNewItem->setFocus();
}

void frmAddNew::cmdClose_Click()
{
    if (capture_)
        cmdSniff_Click();
    reject();
}

bool frmAddNew::eventFilter(QObject* watched, QEvent* event)
{
    // In the window list Enter takes the row, as a double click does.
    if (watched == lstAllClasses->mcListBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            PickWindow(lstAllClasses->mcListBox->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pel::app
