#pragma once

#include "Foundation/MossleafError.h"

#include <QString>

namespace mossleaf {

// Fixed names of the application and the locations of its data. Holds no state: every
// directory operation looks at the file system again and every deviceID() read goes to the
// settings again. All operations may run on any thread.
class AppConfig
{
public:
    // A data folder that could not be located or created.
    class DirectoryError : public MossleafError
    {
    public:
        explicit DirectoryError(QString path);

        // Empty when the data location itself is unknown.
        const QString &path() const { return m_path; }

    private:
        QString m_path;
    };

    static QString appName();
    static QString bundleIdentifier();
    static QString appSupportFolderName();
    static QString databaseFileName();
    static QString attachmentsFolderName();
    static QString deviceIDKey();

    // The application folder "Mossleaf" in the user's data location, created with any missing
    // parent when nothing stands at its path; whatever already stands there is returned as it
    // is. Throws DirectoryError.
    static QString applicationSupportDirectory();
    // The database file inside the application folder; the file itself is not touched.
    static QString databaseURL();
    // The "Attachments" folder inside the application folder, created when missing.
    static QString attachmentsDirectory();
    // The identifier of this installation, made and stored on the first read.
    static QString deviceID();
};

} // namespace mossleaf
