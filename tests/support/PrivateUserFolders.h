#pragma once
// A test program must never read or write the files of the user who runs it: the options singleton writes its
// files when the process ends, and a test that logs in on the test server puts that login into it. The mains
// create one private folder before anything runs and point HOME, the XDG folders and the school-wide options
// folder into it for the whole process.
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

namespace verko::test {

class PrivateUserFolders {
public:
    PrivateUserFolders();
    PrivateUserFolders(const PrivateUserFolders&) = delete;
    PrivateUserFolders& operator=(const PrivateUserFolders&) = delete;

    QString Path() const { return FRoot.path(); }

private:
    QTemporaryDir FRoot;
};

} // namespace verko::test
