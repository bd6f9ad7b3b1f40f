// The print dialog: GTK's print dialog, and the printer context of its choice.
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "internal.h"
#include "printer_device.h"
#include "win32/text.h"

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

namespace {

short Tenths(double mm)
{
    return static_cast<short>(std::lround(mm * 10.0));
}

// GTK's own "Print to File" printer: its output is a file named in the settings.
bool IsFilePrinter(GtkPrinter* printer)
{
    GtkPrintBackend* backend = gtk_printer_get_backend(printer);
    return backend && std::strcmp(G_OBJECT_TYPE_NAME(backend), "GtkPrintBackendFile") == 0;
}

CString FileOfUri(const char* uri)
{
    if (!uri)
        return CString();
    gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
    CString result = path ? afxwin::FromWx(wxString::FromUTF8(path)) : CString();
    g_free(path);
    return result;
}

// The printer chosen last in this run, which the next dialog offers again: a
// CUPS queue, or Print to File (no queue); and the file last printed to.
struct PrinterChoice {
    bool made = false;
    CString queue;
    CString file;
};

PrinterChoice& LastChoice()
{
    static PrinterChoice choice;
    return choice;
}

// GTK's Print to File printer is named in the user's language.
const char* FilePrinterName()
{
    return g_dgettext("gtk30", "Print to File");
}

// The dialog opens with a printer chosen, so that it can print at once: the
// one chosen last, else the default queue, else Print to File.
void OfferPrinter(CPrintDialog* d)
{
    const PrinterChoice& last = LastChoice();
    CString queue;
    if (!last.made || !last.queue.IsEmpty())
        queue = win32::WideFromUtf8(afxwin::cups::QueueToOffer(win32::Utf8FromWide(last.queue))).c_str();
    afxwin::Internals::PrintDevice(d) = queue;
    afxwin::Internals::PrintFile(d) = queue.IsEmpty() ? last.file : CString();
}

void RememberPrinter(CPrintDialog* d)
{
    const CString& queue = afxwin::Internals::PrintDevice(d);
    const CString& file = afxwin::Internals::PrintFile(d);
    if (queue.IsEmpty() && file.IsEmpty())
        return;
    PrinterChoice& last = LastChoice();
    last.made = true;
    last.queue = queue;
    if (!file.IsEmpty())
        last.file = file;
}

// Shows GTK's dialog with the printer the dialog object offers chosen; on
// Print, leaves the user's choice in the dialog object.
bool RunGtkDialog(CPrintDialog* d, wxWindow* parent)
{
    GtkWindow* owner = nullptr;
    if (parent && parent->GetHandle())
        owner = GTK_WINDOW(gtk_widget_get_toplevel(parent->GetHandle()));
    GtkWidget* widget = gtk_print_unix_dialog_new("Print", owner);
    GtkPrintUnixDialog* dialog = GTK_PRINT_UNIX_DIALOG(widget);
    // Pages are drawn as PDF: "Print to File" offers that format alone.
    gtk_print_unix_dialog_set_manual_capabilities(dialog,
        static_cast<GtkPrintCapabilities>(GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE |
                                          GTK_PRINT_CAPABILITY_GENERATE_PDF));
    gtk_print_unix_dialog_set_embed_page_setup(dialog, TRUE);
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_n_copies(settings, afxwin::Internals::PrintRecord(d).nCopies > 0 ? afxwin::Internals::PrintRecord(d).nCopies : 1);
    // Chosen once GTK has listed it.
    const CString& queue = afxwin::Internals::PrintDevice(d);
    gtk_print_settings_set_printer(settings, queue.IsEmpty() ? FilePrinterName() : win32::Utf8FromWide(queue).c_str());
    if (!LastChoice().file.IsEmpty()) {
        gchar* uri = g_filename_to_uri(win32::Utf8FromWide(LastChoice().file).c_str(), nullptr, nullptr);
        if (uri)
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
        g_free(uri);
    }
    gtk_print_unix_dialog_set_settings(dialog, settings);
    g_object_unref(settings);
    gtk_window_set_modal(GTK_WINDOW(widget), TRUE);

    const bool chosen = gtk_dialog_run(GTK_DIALOG(widget)) == GTK_RESPONSE_OK;
    GtkPrinter* printer = chosen ? gtk_print_unix_dialog_get_selected_printer(dialog) : nullptr;
    if (printer) {
        GtkPrintSettings* result = gtk_print_unix_dialog_get_settings(dialog);
        GtkPageSetup* page = gtk_print_unix_dialog_get_page_setup(dialog);
        DEVMODE& dm = afxwin::Internals::PrintMode(d);
        dm = DEVMODE{};
        dm.dmFields = DM_COPIES | DM_COLLATE;
        dm.dmCopies = static_cast<short>(std::max(1, gtk_print_settings_get_n_copies(result)));
        dm.dmCollate = gtk_print_settings_get_collate(result) ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
        if (page) {
            dm.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
            dm.dmPaperWidth = Tenths(gtk_page_setup_get_paper_width(page, GTK_UNIT_MM));
            dm.dmPaperLength = Tenths(gtk_page_setup_get_paper_height(page, GTK_UNIT_MM));
        }
        if (gtk_print_settings_has_key(result, GTK_PRINT_SETTINGS_RESOLUTION)) {
            dm.dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
            dm.dmPrintQuality = static_cast<short>(gtk_print_settings_get_resolution_x(result));
            dm.dmYResolution = static_cast<short>(gtk_print_settings_get_resolution_y(result));
        }
        afxwin::Internals::PrintRecord(d).nCopies = static_cast<WORD>(dm.dmCopies);
        if (dm.dmCollate == DMCOLLATE_TRUE)
            afxwin::Internals::PrintRecord(d).Flags |= PD_COLLATE;
        else
            afxwin::Internals::PrintRecord(d).Flags &= ~PD_COLLATE;
        if (IsFilePrinter(printer)) {
            afxwin::Internals::PrintDevice(d).Empty();
            afxwin::Internals::PrintFile(d) = FileOfUri(gtk_print_settings_get(result, GTK_PRINT_SETTINGS_OUTPUT_URI));
        } else {
            afxwin::Internals::PrintDevice(d) = afxwin::FromWx(wxString::FromUTF8(gtk_printer_get_name(printer)));
            afxwin::Internals::PrintFile(d).Empty();
        }
        g_object_unref(result);
    }
    gtk_widget_destroy(widget);
    return printer != nullptr;
}

}  // namespace

void afxwin::ForgetPrinterChoice()
{
    LastChoice() = PrinterChoice{};
}

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) : CDialog(0, parent)
{
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nCopies = 1;
    m_pd.nFromPage = m_pd.nToPage = m_pd.nMinPage = m_pd.nMaxPage = 1;
}

INT_PTR CPrintDialog::DoModal()
{
    return afxwin::OnUi([&]() -> INT_PTR {
        m_pd.hDC = nullptr;
        OfferPrinter(this);
        if (afxwin::HasModalAnswerer()) {
            AfxModalRequest request{AfxModalRequest::PrintDialog, L"Print", L"", 0, this};
            int answer = IDCANCEL;
            afxwin::AnswerModal(request, &answer);
            if (answer != IDOK)
                return IDCANCEL;
        } else {
            wxWindow* parent = afxwin::ModalOwner(m_pParentWnd);
            if (!RunGtkDialog(this, parent))
                return IDCANCEL;
        }
        RememberPrinter(this);
        if (m_pd.Flags & PD_RETURNDC)
            MakePrinterDC();
        return IDOK;
    });
}

void CPrintDialog::MakePrinterDC()
{
    if (!m_outputFile.IsEmpty())
        m_pd.hDC = ::CreateDC(L"PDF", nullptr, m_outputFile, &m_devMode);
    else if (!m_deviceName.IsEmpty())
        m_pd.hDC = ::CreateDC(nullptr, m_deviceName, nullptr, &m_devMode);
}

int CPrintDialog::GetCopies() const
{
    if ((m_pd.Flags & PD_USEDEVMODECOPIES) && (m_devMode.dmFields & DM_COPIES) && m_devMode.dmCopies > 0)
        return m_devMode.dmCopies;
    return m_pd.nCopies;
}
