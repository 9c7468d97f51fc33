/*
 * Runs print jobs through a replaceable printer backend and writes plain text onto them. TPrinter
 * starts a job in BeginDoc, attaches a canvas to the job's device context, counts pages, and drops
 * both job and canvas in EndDoc or Abort. Printer() creates a shared TPrinter on first use.
 * TPrinterText opens a document with Rewrite, lays out written text by its control characters, and
 * flushes and ends it in Close.
 */
#include "platform/Printers.h"

#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/Widgetset.h"

namespace {
IPrinterBackend* gBackend = nullptr;
TPrinter* gPrinter = nullptr;

const char kNoDefaultPrinter[] = "There is no default printer currently selected";
}  // namespace

void SetPrinterBackend(IPrinterBackend* backend) { gBackend = backend; }
IPrinterBackend* PrinterBackend() { return gBackend; }

// ---------------------------------------------------------------------------
// TPrinter

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() {
  if (FJob) {
    // Abort can throw; the exception is swallowed so destruction never throws, and FJob is already
    // empty by then.
    try {
      Abort();
    } catch (...) {}
  }
}

void TPrinter::BeginDoc() {
  if (FJob) throw EPrinter("Printing in progress");
  if (!gBackend) throw EPrinter(kNoDefaultPrinter);
  TPrintJobInfo info;
  info.PrinterName = PrinterName();
  info.Title = FTitle;
  info.OutputFileName = FOutputFileName;
  info.Copies = FCopies;
  // With no selected printer and no output file, the backend must name a default printer or no job
  // starts.
  if (info.PrinterName.empty() && info.OutputFileName.empty() && gBackend->DefaultPrinterName().empty())
    throw EPrinter(kNoDefaultPrinter);
  FJob = gBackend->StartJob(info);
  if (!FJob) throw EPrinter(kNoDefaultPrinter);
  FAborted = false;
  FPageNumber = 1;
  FCanvas = std::make_unique<TCanvas>();
  FCanvas->Font()->SetPixelsPerInch(FJob->Dc()->DeviceCaps(LOGPIXELSY));
  FCanvas->SetHandle(FJob->Dc());
}

void TPrinter::EndDoc() {
  if (!FJob) throw EPrinter("Printer is not currently printing");
  if (FCanvas) FCanvas->SetHandle(nullptr);
  // The job leaves FJob before End runs, so the printer counts as idle even if End throws.
  std::unique_ptr<IPrintJob> job = std::move(FJob);
  FCanvas.reset();
  FPageNumber = 0;
  job->End();
}

void TPrinter::Abort() {
  if (!FJob) throw EPrinter("Printer is not currently printing");
  // As in EndDoc, the canvas drops the handle before it is freed, and the job is moved out before
  // the backend call.
  if (FCanvas) FCanvas->SetHandle(nullptr);
  std::unique_ptr<IPrintJob> job = std::move(FJob);
  FCanvas.reset();
  FPageNumber = 0;
  FAborted = true;
  job->Abort();
}

void TPrinter::NewPage() {
  if (!FJob) throw EPrinter("Printer is not currently printing");
  FJob->NewPage();
  ++FPageNumber;
  FCanvas->Refresh();
}

TCanvas* TPrinter::Canvas() {
  if (!FCanvas) throw EPrinter("Printer is not currently printing");
  return FCanvas.get();
}

int TPrinter::PageWidth() {
  if (!FJob) throw EPrinter("Printer is not currently printing");
  return FJob->Dc()->DeviceCaps(HORZRES);
}

int TPrinter::PageHeight() {
  if (!FJob) throw EPrinter("Printer is not currently printing");
  return FJob->Dc()->DeviceCaps(VERTRES);
}

std::vector<std::string> TPrinter::Printers() const {
  return gBackend ? gBackend->PrinterNames() : std::vector<std::string>();
}

int TPrinter::PrinterIndex() const {
  // The result is -1 when nothing is selected or when the name is no longer in the backend's list.
  const std::string& name = SelectedPrinterName();
  if (name.empty()) return -1;
  std::vector<std::string> names = Printers();
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : int(it - names.begin());
}

void TPrinter::SetPrinterIndex(int index) {
  std::vector<std::string> names = Printers();
  if (index == -1) {
    SetSelectedPrinterName(std::string());
    return;
  }
  if (index < 0 || index >= int(names.size())) throw EPrinter("Printer index out of range");
  SetSelectedPrinterName(names[size_t(index)]);
}

std::string TPrinter::PrinterName() const { return SelectedPrinterName(); }

TPrinter* Printer() {
  if (!gPrinter) gPrinter = new TPrinter;
  return gPrinter;
}

TPrinter* SetPrinter(TPrinter* printer) {
  // The previous printer is returned, not deleted; the caller owns it from here.
  TPrinter* old = gPrinter;
  gPrinter = printer;
  return old;
}

// ---------------------------------------------------------------------------
// TPrinterText

TPrinterText::TPrinterText(TPrinter* printer) : FPrinter(printer) {}

TPrinterText::~TPrinterText() {
  if (FOpen) {
    try {
      Close();
    } catch (...) {}
  }
}

void TPrinterText::Rewrite() {
  if (!FPrinter) FPrinter = Printer();
  // BeginDoc runs before FOpen is set, so a failed start leaves the file closed.
  FPrinter->BeginDoc();
  FOpen = true;
  FX = 0;
  FY = 0;
  FPending.clear();
}

void TPrinterText::Write(const std::string& text) {
  if (!FOpen) throw EInOutError("File not open");
  // Ordinary characters gather in FPending until a control character or the end of the text; CR
  // returns to column 0, LF starts a new line and FF a new page.
  for (char c : text) {
    switch (c) {
      case '\r':
        Flush();
        FX = 0;
        break;
      case '\n':
        Flush();
        NewLine();
        break;
      case '\f':
        Flush();
        FPrinter->NewPage();
        FX = 0;
        FY = 0;
        break;
      default: FPending += c; break;
    }
  }
  Flush();
}

void TPrinterText::NewLine() {
  TCanvas* canvas = FPrinter->Canvas();
  TEXTMETRIC tm{};
  GetTextMetrics(canvas->Handle(), &tm);
  int lineHeight = tm.tmHeight + tm.tmExternalLeading;
  FX = 0;
  FY += lineHeight;
  // A page break comes once another full line will not fit: on a 1000-pixel page with 50-pixel
  // lines, FY 950 stays but FY 960 breaks.
  if (FY + lineHeight > FPrinter->PageHeight()) {
    FPrinter->NewPage();
    FY = 0;
  }
}

void TPrinterText::Flush() {
  if (FPending.empty()) return;
  TCanvas* canvas = FPrinter->Canvas();
  int width = FPrinter->PageWidth();
  // Only the characters that start on the page; the last one is clipped
  // at the edge by the page itself.
  size_t n = 0;
  int x = FX;
  // With width 100, FX 90 and 6-pixel characters, two are drawn and the second ends at 102.
  while (n < FPending.size() && x < width) {
    x += canvas->TextWidth(FPending.substr(n, 1));
    ++n;
  }
  if (n > 0) canvas->TextOut(FX, FY, FPending.substr(0, n));
  // Undrawn characters still advance FX by their widths, so the column stays past the edge until a
  // CR or LF.
  for (size_t i = n; i < FPending.size(); ++i) x += canvas->TextWidth(FPending.substr(i, 1));
  FX = x;
  FPending.clear();
}

void TPrinterText::Close() {
  if (!FOpen) throw EInOutError("File not open");
  Flush();
  // FOpen clears before EndDoc, so if EndDoc throws the destructor does not try again.
  FOpen = false;
  FPrinter->EndDoc();
}
