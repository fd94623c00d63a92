#pragma once
// The input dialogs of the referee report and the target start cards, run
// modally for the writer: their fields after OK, nothing after Cancel.

#include "pdf/pdfausgabe.h"

std::optional<RefereeReportInput> RunRefereeReportDialog(CGleitorViewData& view, const std::string& presetHost,
                                                         const std::string& presetOrganiser);
std::optional<TargetCardsInput> RunTargetSheetDialog(CGleitorViewData& view, const std::string& from,
                                                     const std::string& to);
std::optional<StartCardInput> RunStartCardDialogOf(CGleitorViewData& view);
std::optional<CertificateSettings> RunCertificateDialogOf(CGleitorViewData& view);
