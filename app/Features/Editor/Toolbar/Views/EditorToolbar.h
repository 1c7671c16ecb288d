#pragma once

#include "Features/Editor/Toolbar/FontFamilyList.h"
#include "Features/Editor/Toolbar/Views/ToolbarPrompt.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <utility>

class QHBoxLayout;
class QToolButton;

namespace mossleaf {

class ColorSplitButton;
class EditorViewModel;
class ToolbarEditor;
class ToolbarIconButton;

// The formatting row over the rich editor of a text note. It shows what the pane's selection
// reports (active marks and block, heading, font and size, colours) and turns every button and
// menu item into one named editor command; it keeps no document state of its own. The menus
// are built once, and a new selection only changes labels, tooltips and active states.
class EditorToolbar : public QScrollArea
{
    Q_OBJECT

public:
    // The editor is not owned and must outlive the toolbar. The family menu lists the given
    // families, normally the installed ones.
    explicit EditorToolbar(ToolbarEditor &editor, QWidget *parent = nullptr,
                           const QStringList &families = FontFamilyList::installed());
    explicit EditorToolbar(EditorViewModel &viewModel, QWidget *parent = nullptr);

    void openLinkPrompt();
    void openCustomFontSizePrompt();
    void applyCustomFontSize();
    // The prompt shown now, if any.
    ToolbarPrompt *activePrompt() const { return m_prompt; }
    const QString &linkURLText() const { return m_linkURLText; }
    const QString &customFontSizeText() const { return m_customFontSizeText; }

protected:
    void changeEvent(QEvent *event) override;
    // The row has no scroll bar; a wheel turned either way moves it sideways.
    void wheelEvent(QWheelEvent *event) override;

private:
    // A mark or block button: the mark or block name, its symbol, its label and its command.
    struct StateButton
    {
        const char *name;
        const char *symbol;
        const char *label;
        const char *command;
    };

    void build(const QStringList &families);
    void send(const QString &name, const std::optional<QVariantMap> &args = std::nullopt);
    void refresh();
    void addDivider();
    ToolbarIconButton *addButton(const QString &symbol, const QString &label,
                                 const QString &command);
    // A button that lights up while the selection has its mark or block.
    std::pair<ToolbarIconButton *, QString> addStateButton(const StateButton &spec);
    QToolButton *addMenuButton(const QString &objectName, const QString &symbol);
    void buildHeadingMenu();
    void buildFontFamilyMenu(const QStringList &families);
    void buildFontSizeMenu();
    void buildCodeBlockMenu();
    void buildTableMenu();
    void updateMenuIcons();
    void setFamilyLabel(const QString &displayName);
    void finishLinkPrompt(const QString &text, int result);
    void finishFontSizePrompt(const QString &text, int result);
    void showPrompt(ToolbarPrompt *prompt, const QString &text);

    ToolbarEditor &m_editor;
    QHBoxLayout *m_row = nullptr;
    QList<std::pair<ToolbarIconButton *, QString>> m_markButtons;
    QList<std::pair<ToolbarIconButton *, QString>> m_blockButtons;
    QList<std::pair<QToolButton *, QString>> m_menuButtons;
    QToolButton *m_headingMenu = nullptr;
    QToolButton *m_fontFamilyMenu = nullptr;
    QToolButton *m_fontSizeMenu = nullptr;
    ColorSplitButton *m_textColor = nullptr;
    ColorSplitButton *m_highlightColor = nullptr;
    QString m_familyDisplayName;
    int m_familyChromeWidth = 0;
    QString m_linkURLText;
    QString m_customFontSizeText;
    QPointer<ToolbarPrompt> m_prompt;
};

} // namespace mossleaf
