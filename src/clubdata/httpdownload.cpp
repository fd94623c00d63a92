/*
 * Fetches one object with an HTTP GET, stores it in the download folder and passes an address list
 * on to ImportAddressListCsv. DownloadWebFile runs the whole path: name check, request, at most
 * one redirect, writing block by block through an AtomicFileWriter, commit and import. It returns
 * the HTTP status or one of the session's own results, and 200 comes back only when the import
 * succeeded. The progress display may be null. What the caller needs besides the result stays on
 * the session, in m_serverNotAnswering and m_bListChanged.
 */
#include "clubdata/httpdownload.h"

#include "clubdata/clubfields.h"
#include "core/language.h"
#include "platform/filewriter.h"
#include "platform/http.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <array>
#include <string_view>

namespace {

constexpr const char* kDownloadFolder = "Sonstiges/Internetdateien";

// The headers of the request, in their order.
const char* const kAccept = "audio/x-aiff, audio/basic, audio/midi, audio/mpeg, audio/wav, image/jpeg, image/gif, "
                            "image/jpg, image/png, image/mng, image/bmp, text/plain, text/html, text/htm";
const char* const kUserAgent = "GetWebFile/1.0";

bool IsRefusedKind(const std::string& name)
{
    static const std::array<const char*, 6> kinds = {"exe", "com", "dll", "bat", "sys", "inf"};
    // With one or two characters, size() - 3 would wrap around and the view would begin outside
    // the string.
    if (name.size() < 3)
        return false;
    const std::string_view tail(name.data() + name.size() - 3, 3);
    for (const char* kind : kinds)
        if (tail == kind)
            return true;
    return false;
}

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303;
}

} // namespace

std::string HttpDownloadSession::FileNameOf(const std::string& object)
{
    std::string name = object;
    // A slash counts only when there is no backslash. In "/listen/vereine.csv?v=2" the last slash
    // is at 7, so erase(0, 8) leaves "vereine.csv?v=2" and the query cut below leaves
    // "vereine.csv". An object that ends in a slash gives an empty name.
    auto cut = name.rfind('\\');
    if (cut == std::string::npos)
        cut = name.rfind('/');
    if (cut != std::string::npos)
        name.erase(0, cut + 1);
    const auto query = name.find('?');
    if (query != std::string::npos)
        name.erase(query);
    return name;
}

std::string HttpDownloadSession::DownloadFolder()
{
    return plat::programFileToWrite(kDownloadFolder);
}

std::string HttpDownloadSession::DownloadedFile(const std::string& name)
{
    // Resolved for reading, so the folder can differ from the one DownloadFolder gives for
    // writing.
    return plat::programFileToRead(plat::joinPath(kDownloadFolder, name));
}

int HttpDownloadSession::DownloadWebFile(const char* /*agentName*/, const std::string& server, int port,
                                         std::string object, plat::ReportList& list, CDownloadProgress* dialog,
                                         std::string waitText, std::string textBeforeFolder,
                                         std::string textAfterFolder)
{
    // The file is named after the object asked for; a name that is no plain
    // file name, or a program's kind, is never fetched.
    const std::string name = FileNameOf(object);
    if (!plat::isSafePathComponent(name) || IsRefusedKind(name))
        return kRefused;

    auto failed = [this](const std::string& reason) {
        plat::messageBox(reason.empty() ? std::string("Some crazy unknown error") : reason, m_errorCaption,
                         plat::MB_OK | plat::MB_ICONERROR);
        return kFailed;
    };

    plat::HttpTarget target;
    target.host = server;
    // Keeps the low 16 bits: 65616 becomes 80, and 0 stays 0 for the default port.
    target.port = port & 0xFFFF;
    target.path = object;
    m_serverNotAnswering.clear();
    // Puts the default port in where none is set, so port 0 with the scheme "https" reads
    // "host:443".
    auto serverOf = [](const plat::HttpTarget& t) {
        return t.host + ":" + std::to_string(t.port > 0 ? t.port : t.scheme == "https" ? 443 : 80);
    };
    // A server that takes the request and says nothing is named, not
    // reported as a broken line.
    auto brokenOrSilent = [&](const plat::HttpGet& get, const plat::HttpTarget& asked) -> int {
        if (!get.timedOut())
            return failed(get.errorText());
        m_serverNotAnswering = serverOf(asked);
        return kNoAnswer;
    };
    auto request = std::make_unique<plat::HttpGet>(
        target, plat::HttpGet::Headers{{"Accept", kAccept}, {"User-Agent", kUserAgent}}, m_idleTimeoutMs);
    if (dialog)
        dialog->ShowWaitingFor(serverOf(target));
    if (!request->waitForHeaders())
        return brokenOrSilent(*request, target);
    int status = request->status();
    // Leaves at once, with the wait display still standing for the caller to end. Other statuses
    // that are neither a redirect nor 200, such as 404, pass both blocks below and reach the
    // clean-up at the end.
    if (status == 401)
        return status;
    if (IsRedirect(status)) {
        // Followed once, and only to a web address.
        const std::string headers = request->rawHeaders();
        const auto at = headers.find("Location: ");
        if (at == std::string::npos)
            return kFailed;
        // "Location: " is ten characters long. When no line end follows, `end` is npos and the
        // count is huge, which makes substr take the rest of the text.
        const auto start = at + 10;
        const auto end = headers.find_first_of("\r\n", start);
        const auto location = plat::parseHttpUrl(headers.substr(start, end - start));
        // The first request is released before the second is made. `name` is not derived again, so
        // the file keeps the name of the object first asked for, whatever the new address is
        // called.
        request.reset();
        if (!location)
            return kFailed;
        target = *location;
        request = std::make_unique<plat::HttpGet>(target, plat::HttpGet::Headers{{"Accept", kAccept}},
                                                  m_idleTimeoutMs);
        if (dialog)
            dialog->ShowWaitingFor(serverOf(target));
        if (!request->waitForHeaders())
            return brokenOrSilent(*request, target);
        status = request->status();
        // A second redirect status also ends here as the result, which is what holds the following
        // to one step.
        if (status != 200)
            return status;
    }

    if (status == 200) {
        const std::string folder = DownloadFolder();
        const std::string path = plat::joinPath(folder, name);
        auto notCreated = [&](const plat::WriteFailure& failure) {
            // Stands in when the session has no language set, since writeFailureText needs a file
            // to look in.
            static const CIniTextFile noLanguage;
            plat::messageBox(textBeforeFolder + " " + folder + " " + textAfterFolder + "\n"
                                 + lang::writeFailureText(m_language ? *m_language : noLanguage, failure),
                             m_errorCaption, plat::MB_OK | plat::MB_ICONERROR);
            // Nothing has been imported yet wherever this is called, so a change left from an
            // earlier run must not be taken for one of this download.
            m_bListChanged = false;
            return kNotCreated;
        };
        // Received beside the old copy; only a whole file replaces it, and
        // a list to be imported only when it is one.
        if (const plat::WriteFailure unmade = clubdata::PrepareDataFolder(kDownloadFolder); unmade.failed())
            return notCreated(unmade);
        plat::AtomicFileWriter file;
        if (const plat::WriteResult opened = file.open(path); !opened)
            return notCreated(opened.failure);
        const bool toImport = IsListPath(path);
        AddressListCheck check;
        for (;;) {
            // No value means the transfer broke, an empty block that the body is complete. Taking
            // one for the other would let half a file replace the old copy.
            const std::optional<std::string> block = request->readBlock(kBlockSize);
            if (!block) {
                file.discard();
                return brokenOrSilent(*request, target);
            }
            if (block->empty())
                break;
            if (const plat::WriteResult written = file.write(*block); !written)
                return notCreated(written.failure);
            if (toImport)
                check.Feed(*block);
            if (dialog) {
                dialog->ShowWaitText(waitText);
                dialog->StepProgress();
            }
        }
        if (toImport && !check.Holds()) {
            file.discard();
            status = kNotAList;
        } else {
            // The commit has to precede the import, which opens the file by `path` and would
            // otherwise meet the older copy or none. A file that is not to be imported skips the
            // call and ends as kSavedNotRead.
            if (const plat::WriteResult committed = file.commit(); !committed)
                return notCreated(committed.failure);
            // Only a file the import read counts as read in.
            if (!toImport || !ImportAddressListCsv(path, list, dialog, waitText))
                status = kSavedNotRead;
        }
    }
    request.reset();
    if (dialog) {
        dialog->ShowWaitText("");
        dialog->ResetProgress();
    }
    return status;
}
