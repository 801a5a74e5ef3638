/*
 * Reads image files into an array of 32-bit pixels and writes such an array to a file, leaving the
 * file formats to GDI+. Each call runs a session of its own, declared first so that it outlives
 * the bitmap.
 */
#include "platform/image.h"

#include "platform/windows/gdi_plus.h"
#include "platform/windows/wide_text.h"

namespace qvl::platform {
namespace {

constexpr int kBytesPerPixel = 4;

std::optional<CLSID> FindEncoder(ImageFormat format) {
  // Indexed by the value of ImageFormat, so the order here must be that of the enumeration.
  constexpr std::wstring_view kMimeTypes[] = {L"image/bmp", L"image/jpeg", L"image/png", L"image/gif"};
  UINT count = 0, bytes = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok) return std::nullopt;
  // The records' texts lie behind them in the same block.
  std::vector<Gdiplus::ImageCodecInfo> codecs(bytes / sizeof(Gdiplus::ImageCodecInfo) + 1);
  if (Gdiplus::GetImageEncoders(count, bytes, codecs.data()) != Gdiplus::Ok) return std::nullopt;
  for (UINT index = 0; index < count; ++index) {
    if (codecs[index].MimeType == kMimeTypes[static_cast<size_t>(format)]) return codecs[index].Clsid;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Image> ReadImageFile(const std::string& path) {
  const GdiPlusSession session;
  Gdiplus::Bitmap bitmap(ToNativePath(path).c_str());
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return std::nullopt;
  Image image({static_cast<int>(bitmap.GetWidth()), static_cast<int>(bitmap.GetHeight())});
  // A format with a palette has no alpha of its own although its colours may, so the flags are
  // asked as well.
  image.hasAlpha =
      Gdiplus::IsAlphaPixelFormat(bitmap.GetPixelFormat()) || (bitmap.GetFlags() & Gdiplus::ImageFlagsHasAlpha);
  const Gdiplus::Rect all(0, 0, image.size.cx, image.size.cy);
  Gdiplus::BitmapData target{bitmap.GetWidth(), bitmap.GetHeight(), image.size.cx * kBytesPerPixel,
                             PixelFormat32bppARGB, image.pixels.data()};
  // With a buffer of the caller's, GDI+ converts straight into image.pixels, whose memory must
  // stay in place until UnlockBits().
  const UINT mode = Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf;
  if (bitmap.LockBits(&all, mode, PixelFormat32bppARGB, &target) != Gdiplus::Ok) return std::nullopt;
  bitmap.UnlockBits(&target);
  return image;
}

bool WriteImageFile(const Image& image, const std::string& path, ImageFormat format) {
  const GdiPlusSession session;
  const std::optional<CLSID> encoder = FindEncoder(format);
  if (!encoder || image.pixels.empty()) return false;
  // The bitmap borrows the pixels, so the image must outlast it. The cast is there for the
  // constructor's signature; saving just reads them. Without alpha the top byte of a pixel is
  // ignored.
  Gdiplus::Bitmap bitmap(image.size.cx, image.size.cy, image.size.cx * kBytesPerPixel,
                         image.hasAlpha ? PixelFormat32bppARGB : PixelFormat32bppRGB,
                         reinterpret_cast<BYTE*>(const_cast<uint32_t*>(image.pixels.data())));
  return bitmap.Save(ToNativePath(path).c_str(), &*encoder, nullptr) == Gdiplus::Ok;
}

}  // namespace qvl::platform
