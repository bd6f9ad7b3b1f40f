// How fonts draw texts, kept while they stay the same. Programs make their
// fonts for each drawing and draw the same few texts again and again (a meter
// face: its annunciators and clock, several times a second); laying them out
// through pango each time cost more than the rest of the drawing. A text is
// drawn as a picture of its anti-aliased shape, made once per font, text and
// colour. A font asked for a character width of its own is squeezed or
// stretched across until its average character width is the asked one.
#include <hb.h>
#include <pango/pangocairo.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "internal.h"

namespace afxwin {

namespace {

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};

// The text laid out on cr at its natural shape, to be squeezed or stretched
// across by the transform it is then drawn with. Glyphs are placed at their
// advances as the outlines have them, not rounded to the pixels of the
// natural font, so that a text takes its width times the factor.
std::unique_ptr<PangoLayout, LayoutDeleter> LayAcross(cairo_t* cr, const wxFont& font, const wxString& text)
{
    std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_cairo_create_layout(cr));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout.get());
    const wxNativeFontInfo* native = font.GetNativeFontInfo();
    if (native && native->description)
        pango_layout_set_font_description(layout.get(), native->description);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.length()));
    return layout;
}

}  // namespace

double WidthAcross(cairo_t* cr, const wxFont& font, const wxString& text, double scale)
{
    PangoRectangle logical{};
    pango_layout_get_extents(LayAcross(cr, font, text).get(), nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE * scale;
}

void ShowTextAcross(cairo_t* cr, const wxFont& font, const wxString& text, double x, double y, double scale,
                    COLORREF colour)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    auto layout = LayAcross(cr, font, text);
    // Drawn without laying out again: the glyphs and their places take the squeeze.
    cairo_scale(cr, scale, 1.0);
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout.get());
    cairo_new_path(cr);
    cairo_restore(cr);
}

namespace {

struct TextEntry {
    TextLook look;
    std::map<COLORREF, wxBitmap> pictures;
};

struct FontEntry {
    FontLook look;
    std::unordered_map<std::wstring, TextEntry> texts;
};

// Bounds that keep the store small whatever a program draws.
constexpr size_t kMaxFonts = 64;
constexpr size_t kMaxTextsPerFont = 256;

// Used on the user-interface thread only; never destroyed, as it holds wx objects.
std::map<std::wstring, FontEntry>& Store()
{
    static auto* store = new std::map<std::wstring, FontEntry>;
    return *store;
}

// Texts whose width in a context tells the size of a font's em there: long
// enough that the rounding of each glyph's advance averages out.
const char kReference[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The average character width a font declares for itself (the xAvgCharWidth
// of its OS/2 table, which is what GDI reports and what a font's asked
// character width is measured against) over the width of kReference, both in
// font units; 0 when the font declares none.
double DeclaredAverageOverReference(const wxFont& font)
{
    const wxNativeFontInfo* native = font.GetNativeFontInfo();
    if (!native || !native->description)
        return 0;
    PangoFontDescription* description = pango_font_description_copy(native->description);
    pango_font_description_unset_fields(description, PANGO_FONT_MASK_SIZE);
    char* name = pango_font_description_to_string(description);
    const std::string key = name;
    g_free(name);
    // Used on the user-interface thread only.
    static auto* ratios = new std::map<std::string, double>;
    auto it = ratios->find(key);
    if (it != ratios->end()) {
        pango_font_description_free(description);
        return it->second;
    }
    if (ratios->size() >= kMaxFonts)
        ratios->clear();
    double ratio = 0;
    pango_font_description_set_absolute_size(description, 100.0 * PANGO_SCALE);
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFont* loaded = pango_font_map_load_font(map, context, description);
    if (hb_font_t* shaping = loaded ? pango_font_get_hb_font(loaded) : nullptr) {
        hb_face_t* face = hb_font_get_face(shaping);
        hb_blob_t* os2 = hb_face_reference_table(face, HB_TAG('O', 'S', '/', '2'));
        unsigned int length = 0;
        const auto* table = reinterpret_cast<const unsigned char*>(hb_blob_get_data(os2, &length));
        // OS/2 table: a 16-bit version, then xAvgCharWidth, a signed 16-bit big-endian count of font units.
        const int declared = length >= 4 ? static_cast<int16_t>(table[2] << 8 | table[3]) : 0;
        hb_blob_destroy(os2);
        hb_font_t* plain = hb_font_create(face);
        const int upem = static_cast<int>(hb_face_get_upem(face));
        hb_font_set_scale(plain, upem, upem);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, kReference, -1, 0, -1);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(plain, buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        long units = 0;
        for (unsigned int i = 0; i < count; ++i)
            units += positions[i].x_advance;
        hb_buffer_destroy(buffer);
        hb_font_destroy(plain);
        if (declared > 0 && units > 0)
            ratio = static_cast<double>(declared) / units;
    }
    if (loaded)
        g_object_unref(loaded);
    g_object_unref(context);
    pango_font_description_free(description);
    ratios->emplace(key, ratio);
    return ratio;
}

FontLook MeasureFont(wxDC& dc, const CFont& font)
{
    LOGFONT lf{};
    afxwin::Internals::LogFont(font, &lf);
    FontLook look;
    const wxFont& wx = afxwin::Internals::WxFont(font);
    dc.SetFont(wx);
    look.metrics = dc.GetFontMetrics();
    wxCoord wide = 0, h = 0;
    dc.GetTextExtent("W", &wide, &h);
    look.widestChar = wide;
    // The declared average at the size the font has in this context; wx's own
    // average is the width of an 'x', for a font that declares none.
    const double ratio = DeclaredAverageOverReference(wx);
    wxCoord reference = 0;
    if (ratio > 0)
        dc.GetTextExtent(kReference, &reference, &h);
    look.averageWidth = reference > 0 ? ratio * reference : look.metrics.averageWidth;
    // A font with a character width of its own is drawn narrower or wider
    // than its natural shape, so that its average width is the asked one.
    look.scale = lf.lfWidth > 0 && look.averageWidth > 0 ? lf.lfWidth / look.averageWidth : 1.0;
    return look;
}

// The cairo context dc draws on (every context of the layer has one on GTK).
cairo_t* CairoOf(wxDC& dc)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    return gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
}

TextLook MeasureText(wxDC& dc, const CFont& font, double scale, const wxString& text)
{
    const wxFont& wx = afxwin::Internals::WxFont(font);
    dc.SetFont(wx);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    TextLook look;
    look.natural = wxSize(w, h);
    look.width = w;
    if (scale != 1.0 && w > 0) {
        cairo_t* cr = CairoOf(dc);
        const double across = cr ? WidthAcross(cr, wx, text, scale) : w * scale;
        look.width = std::max(1, static_cast<int>(std::ceil(across)));
    }
    return look;
}

FontEntry& EntryOf(wxDC& dc, const CFont& font)
{
    LOGFONT lf{};
    afxwin::Internals::LogFont(font, &lf);
    const std::wstring key = FontKey(lf);
    auto& store = Store();
    auto it = store.find(key);
    if (it != store.end())
        return it->second;
    if (store.size() >= kMaxFonts)
        store.clear();
    FontEntry& entry = store[key];
    entry.look = MeasureFont(dc, font);
    return entry;
}

TextEntry& TextOf(wxDC& dc, const CFont& font, const wxString& text)
{
    FontEntry& f = EntryOf(dc, font);
    const std::wstring key = text.ToStdWstring();
    auto it = f.texts.find(key);
    if (it != f.texts.end())
        return it->second;
    if (f.texts.size() >= kMaxTextsPerFont)
        f.texts.clear();
    TextEntry& entry = f.texts[key];
    entry.look = MeasureText(dc, font, f.look.scale, text);
    return entry;
}

// Measures are kept for pictures on the screen's terms (memory contexts); a
// printer lays text out at its own resolution and is asked each time.
bool Keeps(wxDC& dc)
{
    return dynamic_cast<wxMemoryDC*>(&dc) != nullptr;
}

// The text as a picture in `colour` over a transparent background: drawn
// black on white, its darkness is how much of each pixel it covers.
wxBitmap MakeTextPicture(const wxFont& font, const wxString& text, const TextLook& look, double scale,
                         const wxColour& colour)
{
    const int w = look.width, h = look.natural.y;
    wxImage image;
    if (scale == 1.0) {
        wxBitmap natural(w, h, 24);
        {
            wxMemoryDC mdc(natural);
            mdc.SetBackground(*wxWHITE_BRUSH);
            mdc.Clear();
            mdc.SetFont(font);
            mdc.SetTextForeground(*wxBLACK);
            mdc.DrawText(text, 0, 0);
        }
        image = natural.ConvertToImage();
    } else {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        ShowTextAcross(cr, font, text, 0, 0, scale, RGB(0, 0, 0));
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        image.Create(w, h, false);
        const unsigned char* row = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        unsigned char* rgb = image.GetData();
        for (int y = 0; y < h; ++y, row += stride)
            for (int x = 0; x < w; ++x) {
                uint32_t pixel;
                std::memcpy(&pixel, row + 4 * x, sizeof pixel);
                const unsigned char grey = static_cast<unsigned char>(pixel >> 8 & 0xFF);
                rgb[3 * (y * w + x)] = rgb[3 * (y * w + x) + 1] = rgb[3 * (y * w + x) + 2] = grey;
            }
        cairo_surface_destroy(surface);
    }
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const int pixels = image.GetWidth() * image.GetHeight();
    for (int i = 0; i < pixels; ++i) {
        alpha[i] = static_cast<unsigned char>(255 - rgb[3 * i]);
        rgb[3 * i] = colour.Red();
        rgb[3 * i + 1] = colour.Green();
        rgb[3 * i + 2] = colour.Blue();
    }
    return wxBitmap(image);
}

}  // namespace

FontLook LookOfFont(wxDC& dc, const CFont& font)
{
    return Keeps(dc) ? EntryOf(dc, font).look : MeasureFont(dc, font);
}

TextLook LookOfText(wxDC& dc, const CFont& font, const wxString& text, const FontLook* fontLook)
{
    if (Keeps(dc))
        return TextOf(dc, font, text).look;
    return MeasureText(dc, font, fontLook ? fontLook->scale : MeasureFont(dc, font).scale, text);
}

wxBitmap TextPicture(wxDC& dc, const CFont& font, const wxString& text, COLORREF colour)
{
    const wxFont& wx = afxwin::Internals::WxFont(font);
    if (!Keeps(dc)) {
        const FontLook fontLook = MeasureFont(dc, font);
        const TextLook look = MeasureText(dc, font, fontLook.scale, text);
        return look.natural.x > 0 && look.natural.y > 0
                   ? MakeTextPicture(wx, text, look, fontLook.scale, ToWxColour(colour))
                   : wxNullBitmap;
    }
    const double scale = EntryOf(dc, font).look.scale;
    TextEntry& entry = TextOf(dc, font, text);
    if (entry.look.natural.x <= 0 || entry.look.natural.y <= 0)
        return wxNullBitmap;
    auto it = entry.pictures.find(colour);
    if (it == entry.pictures.end())
        it = entry.pictures.emplace(colour, MakeTextPicture(wx, text, entry.look, scale, ToWxColour(colour))).first;
    return it->second;
}

}  // namespace afxwin
