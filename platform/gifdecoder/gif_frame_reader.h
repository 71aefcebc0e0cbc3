#pragma once
// The GIF decoder's frame reader, shared by the one-call decode and the routine (which lives in
// its own file so that the reader builds without coroutine code, for fuzzing under UBSan).
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/image/decoded_image.h"
#include "platform/gifdecoder/gif_decoder.h"
#include "platform/gifdecoder/lzw_decoder.h"

namespace platform::gif_detail {


inline constexpr std::size_t kRgba = 4;

struct MemoryInput {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
};

inline int readMemory(GifFileType* gif, GifByteType* into, int length) {
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    if (!in || length <= 0) return 0;
    const std::size_t n = std::min(static_cast<std::size_t>(length), in->size - in->at);
    if (n == 0) return 0;  // empty input: no source bytes to copy from
    std::memcpy(into, in->data + in->at, n);
    in->at += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

inline std::string gifError(const GifFileType* gif, const char* what) {
    const char* text = gif ? GifErrorString(gif->Error) : nullptr;
    return std::string(what) + (text ? std::string(": ") + text : std::string());
}

// Reads one GIF record by record and composites its frames onto the logical screen. Not movable:
// giflib keeps a pointer to `input_`.
class FrameReader {
public:
    enum class Step { More, Done, Failed };

    FrameReader() = default;
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    bool open(const std::vector<std::uint8_t>& bytes, std::string& error) {
        input_ = {bytes.data(), bytes.size(), 0};
        int code = 0;
        gif_.reset(DGifOpen(&input_, readMemory, &code));
        if (!gif_) {
            const char* text = GifErrorString(code);
            error = std::string("not a GIF file") + (text ? std::string(": ") + text : std::string());
            return false;
        }
        width_ = gif_->SWidth;
        height_ = gif_->SHeight;
        if (width_ <= 0 || height_ <= 0 || static_cast<unsigned>(width_) > engine::kMaxImageDimension ||
            static_cast<unsigned>(height_) > engine::kMaxImageDimension) {
            error = "unsupported screen size " + std::to_string(width_) + "x" + std::to_string(height_);
            return false;
        }
        screenBytes_ = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * kRgba;
        if (screenBytes_ > maxBytes) {
            overLimit = true;
            error = "screen size " + std::to_string(width_) + "x" + std::to_string(height_) + " takes more than the " +
                    std::to_string(maxBytes) + " bytes allowed";
            return false;
        }
        canvas_.assign(screenBytes_, 0);  // transparent until a frame draws on it
        return true;
    }

    // Reads records until `maxFrames` more frames are out, the file ends, or it turns out broken.
    Step read(int maxFrames, std::string& error) {
        const std::size_t target = frames.size() + static_cast<std::size_t>(std::max(maxFrames, 1));
        while (frames.size() < target) {
            GifRecordType record = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif_.get(), &record) == GIF_ERROR) {
                error = gifError(gif_.get(), "broken or truncated file");
                return Step::Failed;
            }
            switch (record) {
                case IMAGE_DESC_RECORD_TYPE:
                    if (!readImage(error)) return Step::Failed;
                    break;
                case EXTENSION_RECORD_TYPE:
                    if (!readExtension(error)) return Step::Failed;
                    break;
                case TERMINATE_RECORD_TYPE:
                    if (frames.empty()) {
                        error = "the file holds no frame";
                        return Step::Failed;
                    }
                    return Step::Done;
                default:
                    error = "unknown record in the file";
                    return Step::Failed;
            }
        }
        return Step::More;
    }

    std::vector<GifFrame> frames;
    int loopCount = -1;
    // The caller's memory budget for this GIF, the one limit on its pixels and decoding work.
    std::size_t maxBytes = GifDecoder::kDefaultMaxDecodedBytes;
    bool overLimit = false;  // that budget ended the decoding
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool readImage(std::string& error) {
        if (DGifGetImageDesc(gif_.get()) == GIF_ERROR) {
            error = gifError(gif_.get(), "broken frame header");
            return false;
        }
        const GifImageDesc& desc = gif_->Image;
        const int index = static_cast<int>(frames.size());
        if (index >= GifDecoder::kMaxFrames) {
            error = "more than " + std::to_string(GifDecoder::kMaxFrames) + " frames";
            return false;
        }
        if (desc.Width <= 0 || desc.Height <= 0 || static_cast<unsigned>(desc.Width) > engine::kMaxImageDimension ||
            static_cast<unsigned>(desc.Height) > engine::kMaxImageDimension) {
            error = "frame " + std::to_string(index) + " has an unsupported size";
            return false;
        }
        // The frames kept, and the frames' own pixels, which are decoded even where off-screen (so
        // that huge off-screen frames cannot cost unbounded work either).
        decodedPixels_ += static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height);
        if (screenBytes_ * (frames.size() + 1) > maxBytes || decodedPixels_ > maxBytes) {
            overLimit = true;
            error = "its frames would take more than the " + std::to_string(maxBytes) + " bytes allowed";
            return false;
        }
        const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
        if (!colours || !colours->Colors || colours->ColorCount <= 0) {
            error = "frame " + std::to_string(index) + " has no colour table";
            return false;
        }

        const int disposal = hasControl_ ? control_.DisposalMode : DISPOSAL_UNSPECIFIED;
        const int transparent = hasControl_ ? control_.TransparentColor : NO_TRANSPARENT_COLOR;
        const float delay = hasControl_ ? static_cast<float>(control_.DelayTime) / 100.0f : 0.0f;
        hasControl_ = false;  // a control block applies to the next frame only
        if (disposal == DISPOSE_PREVIOUS) previous_ = canvas_;
        loadPalette(*colours, transparent);

        if (!readIndices(desc, index, error)) return false;
        for (int row = 0; row < desc.Height; ++row) {
            const int y = desc.Interlace ? interlacedRow(row, desc.Height) : row;
            drawLine(desc, desc.Top + y, indices_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(desc.Width));
        }

        auto texture = std::make_shared<engine::Texture>(width_, height_, canvas_);
        // Pixel art: drawn with hard texel edges, never tiled.
        texture->filterMode = engine::FilterMode::Point;
        texture->wrapMode = engine::WrapMode::Clamp;
        frames.push_back({std::move(texture), delay});

        if (disposal == DISPOSE_BACKGROUND) clearRect(desc);
        else if (disposal == DISPOSE_PREVIOUS) canvas_.swap(previous_);
        return true;
    }

    // Row of the frame that the `row`-th stored line belongs to: passes of every 8th row from 0,
    // every 8th from 4, every 4th from 2, every 2nd from 1.
    static int interlacedRow(int row, int height) {
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        int before = 0;
        for (int pass = 0; pass < 4; ++pass) {
            const int inPass = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
            if (row < before + inPass) return kStart[pass] + (row - before) * kStep[pass];
            before += inPass;
        }
        return row;  // not reached for row < height
    }

    // The frame's colours as the canvas stores them; kLeaveAlone for the transparent index and
    // indices past the table (no real colour has alpha 0, so the value cannot clash).
    static constexpr std::uint32_t kLeaveAlone = 0;
    void loadPalette(const ColorMapObject& colours, int transparent) {
        palette_.fill(kLeaveAlone);
        const int count = std::min(colours.ColorCount, static_cast<int>(palette_.size()));
        for (int i = 0; i < count; ++i) {
            const GifColorType& c = colours.Colors[i];
            const std::uint8_t rgba[kRgba] = {c.Red, c.Green, c.Blue, 255};
            std::memcpy(&palette_[static_cast<std::size_t>(i)], rgba, kRgba);
        }
        if (transparent >= 0 && transparent < static_cast<int>(palette_.size()))
            palette_[static_cast<std::size_t>(transparent)] = kLeaveAlone;
    }

    // The frame's compressed sub-blocks, joined, then decoded into its colour indices (stored
    // rows, interlaced or not).
    bool readIndices(const GifImageDesc& desc, int index, std::string& error) {
        int minCodeSize = 0;
        GifByteType* block = nullptr;
        compressed_.clear();
        if (DGifGetCode(gif_.get(), &minCodeSize, &block) == GIF_ERROR) {
            error = gifError(gif_.get(), ("frame " + std::to_string(index) + " is broken or truncated").c_str());
            return false;
        }
        while (block) {
            compressed_.insert(compressed_.end(), block + 1, block + 1 + block[0]);
            if (DGifGetCodeNext(gif_.get(), &block) == GIF_ERROR) {
                error = gifError(gif_.get(), ("frame " + std::to_string(index) + " is broken or truncated").c_str());
                return false;
            }
        }
        indices_.resize(static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height));
        if (!lzw_.decode(compressed_.data(), compressed_.size(), minCodeSize, indices_.data(), indices_.size())) {
            error = "frame " + std::to_string(index) + " is broken or truncated";
            return false;
        }
        return true;
    }

    void drawLine(const GifImageDesc& desc, int y, const GifPixelType* line) {
        if (y < 0 || y >= height_) return;
        const int x0 = std::max(desc.Left, 0), x1 = std::min(desc.Left + desc.Width, width_);
        if (x0 >= x1) return;
        const GifPixelType* in = line + (x0 - desc.Left);
        std::uint8_t* out = &canvas_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x0)) * kRgba];
        for (int n = x1 - x0; n > 0; --n, ++in, out += kRgba) {
            const std::uint32_t colour = palette_[*in];
            if (colour != kLeaveAlone) std::memcpy(out, &colour, kRgba);
        }
    }

    void clearRect(const GifImageDesc& desc) {
        const int x0 = std::max(desc.Left, 0), x1 = std::min(desc.Left + desc.Width, width_);
        const int y0 = std::max(desc.Top, 0), y1 = std::min(desc.Top + desc.Height, height_);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                std::fill_n(&canvas_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * kRgba], kRgba, std::uint8_t{0});
    }

    bool readExtension(std::string& error) {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif_.get(), &code, &block) == GIF_ERROR) {
            error = gifError(gif_.get(), "broken extension block");
            return false;
        }
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            // A malformed control block is passed over: the frame is drawn without one.
            hasControl_ = DGifExtensionToGCB(block[0], block + 1, &control_) == GIF_OK;
        }
        const bool looping = code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11 &&
                             (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
        while (block) {
            if (DGifGetExtensionNext(gif_.get(), &block) == GIF_ERROR) {
                error = gifError(gif_.get(), "broken extension block");
                return false;
            }
            if (looping && block && block[0] >= 3 && block[1] == 1) loopCount = block[2] | (block[3] << 8);
        }
        return true;
    }

    MemoryInput input_;
    std::unique_ptr<GifFileType, GifCloser> gif_;
    int width_ = 0;
    int height_ = 0;
    std::size_t screenBytes_ = 0;
    std::size_t decodedPixels_ = 0;
    std::vector<std::uint8_t> canvas_;
    std::vector<std::uint8_t> previous_;
    std::vector<GifByteType> compressed_;
    std::vector<GifPixelType> indices_;
    LzwDecoder lzw_;
    std::array<std::uint32_t, 256> palette_{};
    GraphicsControlBlock control_{};
    bool hasControl_ = false;
};

}  // namespace platform::gif_detail
