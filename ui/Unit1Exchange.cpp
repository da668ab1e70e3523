// TForm1: import of sound files of any common format, and export as WAV, FLAC or Ogg Vorbis.
#include "ui/Unit1.h"

#include "document/Errors.h"
#include "document/Texts.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "exchange/Texts.h"
#include "ui/ExportDialog.h"
#include "ui/FileChooser.h"
#include "ui/FilePaths.h"
#include "ui/Guarded.h"
#include "ui/ImportDialog.h"
#include "ui/Texts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace purmok {

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

/// The import dialog's name filters: every extension libsndfile reads, and all files.
QStringList importFilters()
{
    QStringList patterns;
    for (const std::string& extension : readableExtensions()) {
        patterns << QStringLiteral("*.") + QString::fromStdString(extension);
    }
    return {u8(texts::kImportFilter).arg(patterns.join(QLatin1Char(' '))),
            u8(texts::kAllFilesFilter)};
}

/// A file written whole or not at all, in the shape of the document's one atomic file writer
/// (construct with the target, write through writePath(), then commit()), so that the export
/// moves onto that writer unchanged: the bytes go to a hidden file beside the target, which
/// replaces it only once complete; a replaced file keeps its permission bits; a target the
/// user may not write is refused.
class WholeFile
{
public:
    /// Throws IoError naming `target` when it may not be written or its folder takes no file.
    explicit WholeFile(std::string target) : m_target(std::move(target))
    {
        struct stat info
        {
        };
        if (::stat(m_target.c_str(), &info) == 0) {
            if (::access(m_target.c_str(), W_OK) != 0) {
                fail(errno);
            }
            m_keptMode = static_cast<int>(info.st_mode & 07777);
        }
        const std::size_t slash = m_target.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : m_target.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
        std::random_device random;
        int err = EEXIST;
        for (int attempt = 0; attempt < 16 && err == EEXIST; ++attempt) {
            m_writePath = folder + "." + name + "." + std::to_string(random()) + ".tmp";
            // 0666 less the umask, as any new file of the user's.
            m_fd = ::open(m_writePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            err = m_fd < 0 ? errno : 0;
        }
        if (err != 0) {
            fail(err);
        }
    }
    ~WholeFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_committed) {
            ::unlink(m_writePath.c_str());
        }
    }
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    const std::string& writePath() const { return m_writePath; }

    /// Runs `write`, which fills writePath(); an IoError naming writePath() is thrown again
    /// naming the target.
    void write(const std::function<void()>& write)
    {
        try {
            write();
        } catch (const IoError& e) {
            std::string message = e.what();
            if (message.rfind(m_writePath, 0) == 0) {
                message.replace(0, m_writePath.size(), m_target);
            }
            throw IoError(m_target, message);
        }
    }

    /// Puts the written file in the target's place. Throws IoError naming the target, which is
    /// then as it was.
    void commit()
    {
        if ((m_keptMode >= 0 && ::fchmod(m_fd, static_cast<mode_t>(m_keptMode)) != 0) ||
            ::fsync(m_fd) != 0) {
            fail(errno);
        }
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0 || std::rename(m_writePath.c_str(), m_target.c_str()) != 0) {
            fail(errno);
        }
        m_committed = true;
    }

private:
    [[noreturn]] void fail(int err) const
    {
        throw IoError(m_target,
                      m_target + "\r\r" + texts::kWriteFailed + " (" + std::strerror(err) + ")");
    }

    std::string m_target;
    std::string m_writePath;
    int m_fd = -1;
    int m_keptMode = -1; ///< the permissions of the file replaced; −1 for none
    bool m_committed = false;
};

} // namespace

void TForm1::Import1Click()
{
    guarded(m_messages, [&] {
        if (!HozonKakunin()) {
            return;
        }
        const std::optional<QString> chosen =
            m_files.chooseImportFile(this, u8(texts::kImportTitle), importFilters());
        if (!chosen) {
            return;
        }
        const SoundInput input = SoundInput::file(toPath(*chosen));
        const ImportOutcome probe = probeImport(input);
        ImportOutcome imported;
        if (probe.error == ImportError::None) {
            ImportDialog dialog(probe.info, defaultImportChoice(probe.info), this);
            if (dialog.exec() != QDialog::Accepted) {
                return;
            }
            imported = importSound(input, dialog.choice());
        }
        const ImportOutcome& outcome = probe.error != ImportError::None ? probe : imported;
        if (outcome.error != ImportError::None) {
            m_messages.beep();
            m_messages.showMessage(outcome.message);
            return;
        }
        // Named after the source, never the source itself: a save must not write over it.
        const std::string fileName = importedFileName(input.name);
        m_doc.adoptSound(std::move(imported.sound), fileName, false);
        HakeiHyouji();
        setWindowTitle(u8(texts::kOpenedTitlePrefix) + toQPath(fileName));
    });
}

void TForm1::Export1Click()
{
    guarded(m_messages, [&] {
        const WaveSlot& sound = m_doc.CurrentWave();
        if (!canExport(sound)) {
            m_messages.beep();
            m_messages.showMessage(m_doc.FileName() + "\r\r" + texts::kExportUnsupported);
            return;
        }
        ExportDialog dialog(sound.Format, this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        const ExportChoice choice = dialog.choice();
        const ExportFormatName& format = exportFormatName(choice.format);
        const QString extension = QString::fromUtf8(format.extension);
        const std::optional<QString> chosen = m_files.chooseExportFile(
            this, u8(texts::kExportTitle),
            toQPath(withExtension(m_doc.FileName(), format.extension)),
            QString::fromUtf8(format.label) + QStringLiteral(" (*.") + extension + QLatin1Char(')'),
            extension);
        if (!chosen) {
            return;
        }
        // The document is not touched: its name, Saved and the scratch file stay as they were.
        WholeFile out(toPath(*chosen));
        out.write([&] { exportSound(sound, choice, out.writePath()); });
        out.commit();
    });
}

} // namespace purmok
