/*
 * Turns the state of saving and starting into one-line messages, one for the end of a run and one
 * for a running window.
 */
#include "apps/falvenor/RunReport.h"

#include "apps/falvenor/GameLaunch.h"
#include "platform/core/Culture.h"
#include "platform/core/Format.h"

namespace Qor::Falvenor::App {

std::string SavedGameLine(const Saving::SaveStatus& status, bool lastWriteFinished,
                          const std::filesystem::path& savePath, std::int32_t session) {
    // An unfinished write overrides the status, which may still describe an earlier write that
    // went well.
    if (lastWriteFinished && !status.IsFailing())
        return Platform::Format("Saved game: {0} (session {1})", savePath.generic_string(),
                                session);
    const std::string reason =
        !lastWriteFinished ? std::string("the last write did not finish") : status.lastFailure;
    // A default-constructed stamp marks that no good save exists.
    const std::string lastGood =
        status.lastGoodSave == Platform::DateTimeOffset{}
            ? std::string("there is no good save")
            : "the last good save is from " +
                  status.lastGoodSave.ToString("u", Platform::Culture::Invariant());
    return "Saving failed: " + reason + "; " + lastGood;
}

std::string TroubleNotice(const GameLaunch& launch) {
    // Once there is a save status, it alone decides the answer; the start failure is read only
    // while the pointer is null.
    if (const Saving::SaveStatus* status = launch.SaveStatus())
        return status->IsFailing()
                   ? "Saving failed: " + status->lastFailure + "; the game keeps trying"
                   : std::string();
    const std::string failure = launch.StartFailure();
    return failure.empty() ? std::string()
                           : "The game could not start: " + failure + "; it keeps trying";
}

}  // namespace Qor::Falvenor::App
