#pragma once
// The association's address list: fetched over HTTP into
// "Sonstiges\Internetdateien" (beside the program, or in the user's own
// folder where the program writes there) and merged into the manager's club
// list, or read from the copy there. No window: the download
// dialog passes itself as the progress display, tests pass their own.

#include <string>
#include <string_view>
#include <vector>

class CIniTextFile;

namespace plat {
class ReportList;
}

// The wait line and the progress bar a transfer shows.
class CDownloadProgress {
public:
    virtual ~CDownloadProgress() = default;
    // The wait line in its bold font; empty clears it.
    virtual void ShowWaitText(const std::string& text) = 0;
    // The request went to `server` ("host:port"), and no answer is there yet.
    virtual void ShowWaitingFor(const std::string& server) = 0;
    // One block arrived.
    virtual void StepProgress() = 0;
    virtual void ResetProgress() = 0;
};

// Whether a text is an association's address list at all: it does not
// begin with markup (a web page: a login or error page answered in its
// place), and at least one of its lines is a header line ("VERBAND ",
// "BUNDESLAND " or "BEZIRK " at its start) or holds the ";" between a club
// record's fields. Fed in blocks; keeps no more than the start of a line.
class AddressListCheck {
public:
    void Feed(std::string_view block);
    bool Holds() const;

private:
    void EndLine();

    bool m_started = false; // a character other than white space was met
    bool m_markup = false;
    bool m_found = false;
    std::string m_lineStart; // the current line's first characters
};

class HttpDownloadSession {
public:
    // Results of DownloadWebFile besides an HTTP status.
    enum : int { kNoAnswer = -5, kSavedNotRead = -4, kNotAList = -3, kRefused = -2, kNotCreated = -1, kFailed = 0 };
    static constexpr int kBlockSize = 4095;

    // Set by the import while it appends or rewrites rows; the caller marks
    // its list unsaved when it is true afterwards.
    bool m_bListChanged = false;
    // A line of the list that holds no club: its number (from 1) and its text.
    struct LineNotRead {
        int number = 0;
        std::string text;
        bool operator==(const LineNotRead&) const = default;
    };
    // What the last import read: the club records taken, and the lines that
    // hold no club (no field separator, or no club name).
    int m_clubsRead = 0;
    std::vector<LineNotRead> m_linesNotRead;
    // Caption of the error boxes (the dialog sets its language's error title).
    std::string m_errorCaption;
    // The language whose words say why the file could not be written (the
    // dialog's); without one the box gives the path and the system's reason.
    const CIniTextFile* m_language = nullptr;
    // The transfer fails when nothing arrives for this long: an address
    // list is a small file, and a server silent so long after the request
    // is not going to send it.
    int m_idleTimeoutMs = 20000;
    // After kNoAnswer: the server that said nothing in that time, "host:port".
    std::string m_serverNotAnswering;

    // One GET of `object` from `server`:`port` (0: the default port), saved
    // under the object's file name in "Sonstiges\Internetdateien" and
    // imported when its path holds ".csv". Returns the HTTP status (200 when
    // saved and read in), kSavedNotRead when saved but not read in (its path
    // holds no ".csv", or the import read nothing of it), kRefused for a file
    // name that is no safe name or an executable kind (before connecting),
    // kNotCreated when the file cannot be written
    // there (after the box "before folder after" and a line with what failed
    // and why), kFailed for a redirect
    // without a usable http(s) location or a broken transfer (after a box
    // with the reason), kNoAnswer when a server sent nothing for
    // m_idleTimeoutMs (no box: the caller names m_serverNotAnswering),
    // kNotAList when a body to be imported is no address list
    // (AddressListCheck). Only a complete file replaces an older copy, and a
    // list to be imported only when it is one.
    int DownloadWebFile(const char* agentName, const std::string& server, int port, std::string object,
                        plat::ReportList& list, CDownloadProgress* dialog, std::string waitText,
                        std::string textBeforeFolder, std::string textAfterFolder);

    // Merges the clubs of the semicolon-separated address list at `path`
    // into the club list. False when the path holds no ".csv" (anywhere,
    // letter case as written), the file cannot be opened, has no line or is
    // no address list (AddressListCheck); the list is then unchanged. Text
    // in UTF-8 is read as such, any other as Windows-1252; blank lines add
    // nothing. Every club record is read whatever its field count (missing
    // fields empty, markers in any field); a line that holds no club is
    // listed in m_linesNotRead.
    bool ImportAddressListCsv(std::string path, plat::ReportList& list, CDownloadProgress* dialog,
                              std::string waitText);

    // The file name of an object path or a typed name: the part after the
    // last backslash, else after the last slash, without a query.
    static std::string FileNameOf(const std::string& object);
    // "Sonstiges/Internetdateien" below the folder this run writes in,
    // where a download goes.
    static std::string DownloadFolder();
    // Where the downloaded file `name` is read: the user's own where there
    // is one, else the program folder's.
    static std::string DownloadedFile(const std::string& name);

private:
    // Whether the file at `path` is one the import reads.
    static bool IsListPath(const std::string& path);
};
