#include "pdf/pdfdialogs.h"

std::optional<RefereeReportInput> RunRefereeReportDialog(CGleitorViewData&, const std::string&, const std::string&)
{
    return std::nullopt;
}

std::optional<TargetCardsInput> RunTargetSheetDialog(CGleitorViewData&, const std::string&, const std::string&)
{
    return std::nullopt;
}
