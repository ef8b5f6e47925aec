// Drives one plug-in's plugMain with an arbitrary sequence of host calls decoded from the fuzzer's
// bytes: any code, index, format and parameter value, frames of every code, and multi-frame records
// with inconsistent counts, sizes and pixel sizes. What a host hands over is always valid memory of
// the size it claims; the plug-in must stay inside it and inside what it owns.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/freeframe.h"

extern "C" zor::PlugValue plugMain(uint32_t code, zor::PlugValue input, void* instance);

namespace {

using zor::PlugValue;

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(byte()) << (8 * i);
        return v;
    }
    float f32() {
        uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

struct Instance {
    void* handle = nullptr;
    uint32_t width = 0, height = 0, bytesPerPixel = 0;
    size_t bytes() const { return size_t(width) * height * bytesPerPixel; }
};

// A host's pixels: at least one byte so that an empty frame is still a valid pointer.
std::vector<uint8_t> pixels(Input& in, size_t bytes) {
    std::vector<uint8_t> v(bytes + 1);
    const uint8_t seed = in.byte();
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint8_t(seed * 31 + i * 7 + (i >> 5));
    return v;
}

void call(Input& in, Instance* instances) {
    Instance& inst = instances[in.byte() & 1];
    const uint8_t op = in.byte();
    switch (op % 10) {
        case 0: {  // a new instance, small or absurd
            if (inst.handle != nullptr) break;
            zor::VideoFormatRecord format{in.byte() % 40u, in.byte() % 30u, in.byte() % 4u, in.byte() % 3u};
            // Now and then a format whose byte count overflows size_t (refused, never half made), or
            // a wide one.
            if ((op & 0xC0) == 0xC0) {
                format.nWidth = 0xFFFFFFFFu - in.byte();
                format.nHeight = 0xFFFFFFFFu - in.byte();
            } else if ((op & 0x80) != 0) {
                format.nWidth = in.u32() % 3000u;
            }
            PlugValue r = plugMain(zor::kInstantiate, zor::plugPointer(&format), nullptr);
            if (r.ivalue != zor::kPlugFail) {
                inst.handle = r.svalue;
                inst.width = format.nWidth;
                inst.height = format.nHeight;
                inst.bytesPerPixel = format.nBitDepth == 2 ? 4 : 3;
            }
            break;
        }
        case 1:
            plugMain(zor::kReleaseInstance, zor::plugInt(0), inst.handle);
            inst = Instance{};
            break;
        case 2: {
            zor::ParamSetRecord set{};
            set.nIndex = in.byte() % 20u;
            set.value = zor::plugFloat(in.f32());
            plugMain(zor::kStoreParameter, zor::plugPointer(&set), inst.handle);
            break;
        }
        case 3: {
            auto frame = pixels(in, inst.bytes());
            plugMain(zor::kProcessFrame, zor::plugPointer(inst.handle ? frame.data() : nullptr), inst.handle);
            break;
        }
        case 4: {
            auto a = pixels(in, inst.bytes()), b = pixels(in, inst.bytes()), out = pixels(in, inst.bytes());
            void* inputs[2] = {a.data(), b.data()};
            zor::FrameCopyRecord record{in.byte() % 3u, inputs, out.data()};
            plugMain(zor::kProcessFrameCopy, zor::plugPointer(&record), inst.handle);
            break;
        }
        case 5: {  // a host's own multi-frame record, consistent or not
            zor::FrameSlot slots[2]{};
            std::vector<uint8_t> buffers[2];
            for (int s = 0; s < 2; ++s) {
                const uint8_t shape = in.byte();
                uint32_t w = inst.width, h = inst.height, b = inst.bytesPerPixel;
                if (shape & 1) w = in.byte() % 40u;
                if (shape & 2) h = in.byte() % 30u;
                if (shape & 4) b = in.byte() % 6u;
                buffers[s] = pixels(in, size_t(w) * h * b);
                slots[s] = zor::FrameSlot{zor::kSlotPixels, b, (shape & 8) ? nullptr : buffers[s].data(), w, h,
                                          nullptr, 0, 0};
            }
            zor::MultiFrameData multi{};
            multi.nInputs = in.byte() % 3u;
            multi.nOutputs = in.byte() % 3u;
            const uint8_t which = in.byte();
            multi.apInputs[0] = (which & 1) ? nullptr : &slots[0];
            multi.apOutputs[0] = (which & 2) ? nullptr : &slots[1];
            plugMain(zor::kProcessFrameMulti, zor::plugPointer((which & 4) ? nullptr : &multi), inst.handle);
            break;
        }
        case 6:
            plugMain(zor::kFormatParameterDisplay, zor::plugInt(in.byte() % 20u), inst.handle);
            break;
        case 7:
            plugMain(zor::kReadParameter, zor::plugInt(in.u32()), inst.handle);
            break;
        case 8: {  // an information code with any index
            const uint32_t code = in.byte() % 20u;
            if (code == zor::kInstantiate || code == zor::kReleaseInstance || code == zor::kProcessFrame ||
                code == zor::kProcessFrameCopy || code == zor::kProcessFrameMulti || code == zor::kStoreParameter)
                break;
            plugMain(code, zor::plugInt(in.u32()), inst.handle);
            break;
        }
        default:
            plugMain(in.u32() | 17u, zor::plugInt(in.u32()), inst.handle);
            break;
    }
}

}  // namespace

// A refused huge allocation is an answer the plug-in must handle, not a finding.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    Instance instances[2];
    for (int calls = 0; calls < 64 && !in.empty(); ++calls) call(in, instances);
    for (Instance& inst : instances)
        if (inst.handle != nullptr) plugMain(zor::kReleaseInstance, zor::plugInt(0), inst.handle);
    return 0;
}
