// Rasterises SVG text with librsvg into a cairo image, then converts it to straight RGBA.
#include "platform/sdl/svg_rasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace sdl {
namespace {

// Parses SVG text with librsvg, draws it into a cairo image of the requested size and copies the
// result into a straight-alpha texture. RasterizeSvg runs these steps in order and returns a
// message at the first that fails, otherwise the texture. The deleters let std::unique_ptr own the
// GLib, librsvg and cairo objects, so an early return frees whatever was made before it.
struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
struct GObjectUnref {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDestroy {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDestroy {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

using ErrorPtr = std::unique_ptr<GError, GErrorFree>;
using HandlePtr = std::unique_ptr<RsvgHandle, GObjectUnref>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDestroy>;

// Without an error, or with one that has no message, the text is just `what`.
std::string Describe(const char* what, GError* error) {
  std::string text = what;
  if (error && error->message) {
    text += ": ";
    text += error->message;
  }
  return text;
}

// Cairo keeps each pixel as one native-endian 32-bit word, alpha in the top byte and the
// colour already multiplied by alpha.
void CopyUnpremultiplied(const unsigned char* data, int stride, engine::Texture& texture) {
  // `out` runs on from row to row without a gap, so the texture must hold exactly four bytes per
  // pixel. The source rows are found through `stride`, which may be wider than the pixels.
  std::uint8_t* out = texture.pixels().data();
  for (int y = 0; y < texture.height(); ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < texture.width(); ++x, out += 4) {
      std::uint32_t word;
      // Copying the bytes into a word reads the pixel without casting the byte pointer to another
      // type.
      std::memcpy(&word, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof word);
      const std::uint32_t a = word >> 24;
      // Also keeps the division below from dividing by zero.
      if (a == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      if (a == 255) {  // most pixels of most pictures: nothing to divide
        out[0] = static_cast<std::uint8_t>(word >> 16);
        out[1] = static_cast<std::uint8_t>(word >> 8);
        out[2] = static_cast<std::uint8_t>(word);
        out[3] = 255;
        continue;
      }
      const std::uint32_t channels[3] = {(word >> 16) & 0xff, (word >> 8) & 0xff, word & 0xff};
      for (int c = 0; c < 3; ++c) {
        // Adding half of `a` rounds to the nearest value: a channel of 64 at alpha 128 gives
        // (16320 + 64) / 128 = 128.
        const std::uint32_t straight = (channels[c] * 255 + a / 2) / a;
        // A channel larger than its alpha would not fit a byte: 130 at alpha 128 gives 259, which
        // is cut to 255.
        out[c] = static_cast<std::uint8_t>(straight > 255 ? 255 : straight);
      }
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
}

}  // namespace

std::variant<engine::Texture, std::string> RasterizeSvg(std::string_view svg_text, int width_px,
                                                        int height_px) {
  // Checked before anything is parsed or allocated, so the sizes used below are positive and
  // bounded.
  if (width_px < 1 || height_px < 1 || width_px > kMaxRasterSide || height_px > kMaxRasterSide) {
    return "cannot rasterise at " + std::to_string(width_px) + "x" + std::to_string(height_px) +
           " pixels (each side must be 1 to " + std::to_string(kMaxRasterSide) + ")";
  }
  if (svg_text.empty())
    return std::string("SVG text is empty");

  GError* raw_error = nullptr;
  HandlePtr handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg_text.data()),
                                             svg_text.size(), &raw_error));
  // GLib hands the error over to the caller, so it is given an owner before the first return.
  ErrorPtr error(raw_error);
  if (!handle)
    return Describe("SVG does not parse", error.get());

  // Without a viewBox or an absolute size librsvg has nothing to scale from and would draw
  // the picture at 1:1, whatever size was asked for.
  gboolean has_viewbox = FALSE;
  RsvgRectangle viewbox{};
  rsvg_handle_get_intrinsic_dimensions(handle.get(), nullptr, nullptr, nullptr, nullptr,
                                       &has_viewbox, &viewbox);
  double intrinsic_w = 0, intrinsic_h = 0;
  const bool has_size =
      rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &intrinsic_w, &intrinsic_h) &&
      intrinsic_w > 0 && intrinsic_h > 0;
  // Either one is enough, but a viewBox with an empty side does not count.
  if (!(has_viewbox && viewbox.width > 0 && viewbox.height > 0) && !has_size) {
    return std::string("SVG has neither a viewBox nor an absolute width and height");
  }

  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_px, height_px));
  // Cairo reports failure through the status of the object it returns, not through a null pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    return std::string("cannot create image: ") +
           cairo_status_to_string(cairo_surface_status(surface.get()));
  }
  CairoPtr cr(cairo_create(surface.get()));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
    return std::string("cannot draw: ") + cairo_status_to_string(cairo_status(cr.get()));
  }

  // The viewport is the whole image, and librsvg scales the document to it.
  const RsvgRectangle viewport{0, 0, static_cast<double>(width_px), static_cast<double>(height_px)};
  // GLib expects a null error pointer on entry, and the old value belongs to `error`.
  raw_error = nullptr;
  if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &raw_error)) {
    error.reset(raw_error);
    return Describe("SVG does not render", error.get());
  }
  // A cairo context keeps its first error, so one check after drawing covers all of its steps.
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
    return std::string("cannot draw: ") + cairo_status_to_string(cairo_status(cr.get()));
  }
  // Cairo must finish pending drawing before its pixels are read directly.
  cairo_surface_flush(surface.get());

  engine::Texture texture(width_px, height_px, engine::PixelFormat::kRgba32);
  CopyUnpremultiplied(cairo_image_surface_get_data(surface.get()),
                      cairo_image_surface_get_stride(surface.get()), texture);
  return texture;
}

}  // namespace sdl
