#pragma once

#include "controls/ControlBase.h"

#include <cstdint>

class QListWidget;

namespace pel::controls {

// A standard list box whose own border lies just outside the control and is
// clipped. Windows fill, read and clear the items on the inner list directly
// (`mcListBox`). A click shows the selected row's text as the list's tooltip.
class ListBoxEx : public ControlBase {
    Q_OBJECT

public:
    // The two designs of the control: the standard one (background 0xFFCC99, one
    // row selected at a time) and the hosts editor's (background 0xDEDEBD, extended
    // multiple selection).
    enum class Design { Standard, HostsEditor };

    explicit ListBoxEx(QWidget* parent = nullptr, Design design = Design::Standard);

    QListWidget* mcListBox = nullptr;

    std::uint32_t backColor() const { return backColor_; }
    void setBackColor(std::uint32_t color);

signals:
    // Button and shift codes, position in twips relative to the inner list.
    void MouseDown(int button, int shift, float x, float y);
    // The selected row changed by keyboard or program, or the user clicked the list.
    void Click();
    void DblClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void raiseClick();

    std::uint32_t backColor_ = 0xFFCC99;
    bool mouseDown_ = false;
};

} // namespace pel::controls
