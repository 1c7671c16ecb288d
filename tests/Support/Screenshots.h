#pragma once

#include <QColor>
#include <QDir>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace mossleaf {

// The dark palette that screenshot tests draw their dark pictures with.
inline QPalette darkScreenshotPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::Base, QColor(0x26, 0x26, 0x26));
    dark.setColor(QPalette::Button, QColor(0x2D, 0x2D, 0x2D));
    dark.setColor(QPalette::Mid, QColor(0x4A, 0x4A, 0x4D));
    dark.setColor(QPalette::Dark, QColor(0x50, 0x50, 0x54));
    dark.setColor(QPalette::ButtonText, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::Text, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
    dark.setColor(QPalette::Highlight, QColor(0x4C, 0x8D, 0xF6));
    dark.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    return dark;
}

// Grabs the widget into a PNG file of that name in the folder, which is made when missing;
// false when the file could not be written.
inline bool saveScreenshot(QWidget *widget, const QString &folder, const QString &name)
{
    return QDir().mkpath(folder) && widget->grab().save(QDir(folder).filePath(name));
}

} // namespace mossleaf
