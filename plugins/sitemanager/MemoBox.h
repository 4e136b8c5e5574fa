#pragma once

#include <QPlainTextEdit>

namespace pel::siteman {

// A memo box of the design: several lines with a vertical scroll bar, and a
// maximum length that limits what the user types or pastes, never the text set
// from code (a longer stored memo is shown and kept whole).
class MemoBox : public QPlainTextEdit {
public:
    explicit MemoBox(QWidget* parent = nullptr);

    // The most characters that typing may leave in the box; 0: no limit.
    void setTypingLimit(int limit) { limit_ = limit; }
    int typingLimit() const { return limit_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // How many characters may still be typed over the selection.
    qsizetype room() const;

    int limit_ = 0;
};

} // namespace pel::siteman
