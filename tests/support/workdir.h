// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The working folder of a test: the program resolves "Highscore.rdx"
// against it.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace rdxtest {

// Restores the working folder it was made in, also when a test fails
// part-way or the folder has been renamed meanwhile.
class CwdGuard {
public:
    CwdGuard() : fd_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    CwdGuard(const CwdGuard&) = delete;
    CwdGuard& operator=(const CwdGuard&) = delete;
    ~CwdGuard()
    {
        if (fd_ >= 0) {
            [[maybe_unused]] const int rc = ::fchdir(fd_);
            ::close(fd_);
        }
    }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

// A new, empty working folder for as long as it lives.
class WorkingFolder {
public:
    WorkingFolder() { entered_ = dir_.isValid() && QDir::setCurrent(dir_.path()); }
    // True when the folder was made and is the working folder.
    bool ok() const { return guard_.ok() && entered_; }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    CwdGuard guard_;  // made first, so that it restores last
    QTemporaryDir dir_;
    bool entered_ = false;
};

}  // namespace rdxtest
