#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QTimer>

namespace mossleaf {

// The share of the split editor area that goes to the first pane, as kept in the user's
// settings for every window and launch. A write is visible at once to every QSettings of the
// process, but reaches the disk at most once a second, so dragging the divider does not write
// the settings file on every pointer move.
class SplitRatioSetting : public QObject
{
    Q_OBJECT

public:
    static constexpr double defaultRatio = 0.5;
    static constexpr double minimumRatio = 0.2;
    static constexpr double maximumRatio = 0.8;
    static constexpr int syncIntervalMs = 1000;
    static const QString key;

    explicit SplitRatioSetting(QObject *parent = nullptr);

    // The stored ratio held within the range a divider drag can reach; the default when
    // nothing usable is stored (no number, not finite, or not above 0).
    double read() const;
    // Stores the ratio as given.
    void write(double ratio);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSettings m_settings;
    QTimer m_syncTimer;
};

} // namespace mossleaf
