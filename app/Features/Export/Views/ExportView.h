#pragma once

#include "Document/EditorDocument.h"
#include "Features/Export/ExportUseCase.h"
#include "Storage/Note.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace mossleaf {

class ExportFollowUps;
class ExportSavePrompt;
class ExportViewModel;
class ShareButton;

// The export sheet of one editor pane: the format, the options that apply to it, the export
// and its outcome. Everything shown comes from its own export model.
class ExportView : public QDialog
{
    Q_OBJECT

public:
    // The use case of the running program: the hidden editor page and the writers built here.
    static ExportUseCase defaultUseCase();

    // Without a save prompt the sheet asks with its own file dialog; without follow-ups the
    // model acts through the desktop. The prompt and the follow-ups are not owned.
    ExportView(ExportUseCase exportUseCase, ExportSavePrompt *savePrompt,
               ExportFollowUps *followUps, Note note, QString title, EditorDocument document,
               QWidget *parent = nullptr);
    ~ExportView() override;

    ExportViewModel *viewModel() const { return m_viewModel; }

private:
    QGroupBox *addSection(const QString &title, QLayout *content);
    void refresh();
    void changeOptions(const std::function<void(ExportOptions &)> &change);

    std::unique_ptr<ExportSavePrompt> m_ownSavePrompt;
    ExportViewModel *m_viewModel = nullptr;
    Note m_note;
    QString m_title;
    EditorDocument m_document;

    QWidget *m_form = nullptr;
    QGroupBox *m_formatSection = nullptr;
    QGroupBox *m_contentSection = nullptr;
    QGroupBox *m_pageSection = nullptr;
    QGroupBox *m_codeSection = nullptr;
    QGroupBox *m_tableSection = nullptr;
    QComboBox *m_formatPicker = nullptr;
    QCheckBox *m_includeTitle = nullptr;
    QCheckBox *m_includeDates = nullptr;
    QCheckBox *m_codeBlockLineNumbers = nullptr;
    QLineEdit *m_author = nullptr;
    QComboBox *m_theme = nullptr;
    QComboBox *m_pageSize = nullptr;
    QComboBox *m_margins = nullptr;
    QCheckBox *m_includeHeaderFooter = nullptr;
    QLineEdit *m_codeFont = nullptr;
    QCheckBox *m_showTableBorders = nullptr;
    QLabel *m_errorLine = nullptr;
    QStackedWidget *m_footer = nullptr;
    QProgressBar *m_spinner = nullptr;
    QLabel *m_exportingLabel = nullptr;
    QPushButton *m_exportButton = nullptr;
    QLabel *m_resultLabel = nullptr;
    ShareButton *m_shareButton = nullptr;
};

} // namespace mossleaf
