#pragma once

#include <QMainWindow>

namespace mossleaf {

class RootView;

// The one main window of the process, titled "Mossleaf", holding the root view. Closing it asks
// the application to quit instead of closing at once, so pending edits are stored first.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(RootView *rootView, QWidget *parent = nullptr);

    RootView *rootView() const { return m_rootView; }

Q_SIGNALS:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    RootView *m_rootView;
};

} // namespace mossleaf
