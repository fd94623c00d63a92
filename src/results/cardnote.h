#pragma once
// The note of a lane card on its way into its heat file. The heat file is
// written beside the old one and renamed over it, so a program stopped
// before the rename leaves the card in a temporary file, which the next
// write or Open removes. So before the write an empty note goes into the
// heat folder whose name tells the card (heat, round, lane) and the
// checksum of the heat file that is to hold it; it goes once the write has
// ended, either way. A note is a name only: it needs no data of its own on
// the disk, and the sync of the folder that makes the heat file's new name
// durable makes the note's durable too. The next Open names every card
// whose note it finds while the heat file does not hold that content: the
// card was not kept. A note stays locked while its write lasts, so that
// another copy of the program opening the event meanwhile passes over it.

#include "platform/filewriter.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CIniTextFile;
class QWidget;

namespace cardnote {

struct Card {
    int heat = 0;
    int round = 0;
    int lane = 0; // the card's section, from 1 (a pair's in finals in pairs)
    bool operator==(const Card&) const = default;
};

// Writes the heat file `file` holds, with `card` in it, as Save(false)
// would, durable before it returns, the note beside it meanwhile. Nothing
// is written when the file is unchanged. On failure the file stays changed,
// as a failed Save leaves it.
plat::WriteResult SaveCard(CIniTextFile& file, const Card& card);

// Whether `name` is the name of a note (for the files the reset removes).
bool IsNoteName(std::string_view name);

// The notes left in the heat folder of event kind and date beside
// `eventPath` (the finals heat folder with `finals`): each goes, but one
// whose write still runs. The cards of those whose heat file does not hold
// what the note was written for, in the order found.
std::vector<Card> TakeNotes(std::string_view eventPath, std::string_view kind, std::string_view date, bool finals);

// TakeNotes of the event's own heat folder (the finals one with `finals`);
// the cards not kept are told in one message, as damaged cards are. The
// group event and its finals share kind and date: each tells only its own.
void ReportCardsNotKept(std::string_view eventPath, std::string_view kind, std::string_view date, bool finals,
                        std::string_view languageName, QWidget* owner = nullptr);

// Test seam: called as SaveCard reaches each of its steps.
enum class Step { NoteMade, FileWritten };
void SetStepHookForTesting(std::function<void(Step)> hook);

} // namespace cardnote
