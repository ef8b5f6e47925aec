/*
 * Drives one instance through the frame codes for one format, checks each answer and logs a digest
 * of every output picture. FrameRun::run fixes the order: create the instance after checking
 * 16-bit frames are refused, read defaults, two in-place frames through code 3, store a first
 * parameter set, two copy frames through code 14, check the stored values after those frames,
 * store a second set, optionally try code 16 without a record, run two frames through the host's
 * own code 16 records, and release with code 12. Every buffer handed to the plug-in is a
 * GuardedBlock, so accesses past its end reach a guard page. round shifts the scene seeds and
 * labels, so repeated runs log distinct lines.
 */
#include "frames.h"

#include <cstring>
#include <vector>

#include "guarded_block.h"
#include "record_layout.h"
#include "scene.h"

namespace zor::platform {
namespace {

uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// Limits a value to 0..1; NaN passes through unchanged because both comparisons are false.
float clamped(float v) { return v > 1.0f ? 1.0f : (v < 0.0f ? 0.0f : v); }

// Parameter values of one set: spread over 0..1, with one value above 1 and one below 0 in the
// second set, which the next frame clamps.
float parameterValue(uint32_t index, int set) {
    // Set 1: index 0 gives 3/10 = 0.3, index 1 gives 10/10 = 1.0, index 2 gives 17 % 11 = 6, so
    // 0.6; all lie within 0..1.
    if (set == 1) return float((index * 7 + 3) % 11) / 10.0f;
    if (index == 0) return 1.75f;
    if (index == 1) return -0.25f;
    // Set 2 from index 2: index 2 gives 18 % 13 = 5, so 5/12.
    return float((index * 5 + 8) % 13) / 12.0f;
}

class FrameRun {
public:
    // b is bytes per pixel, 4 for bit depth 2 and 3 otherwise; bytes relies on b being declared,
    // and so initialised, before it.
    FrameRun(PlugClient& plug, Report& report, const PluginFacts& facts, const FormatCase& format, int round)
        : plug(plug), report(report), facts(facts), format(format), round(round),
          b(format.nBitDepth == 2 ? 4 : 3), bytes(size_t(format.nWidth) * format.nHeight * b) {}

    void run(bool showErrorBox) {
        if (!instantiate()) return;
        checkDefaults();
        for (uint32_t k = 0; k < 2; ++k) processInPlace(k);
        storeParameters(1);
        // The first copy frame passes one input pointer, the second three.
        for (uint32_t k = 0; k < 2; ++k) processCopy(k, k == 0 ? 1 : 3);
        // Set 1 holds only values within 0..1, so the clamped values this compares with are the
        // stored values themselves.
        checkClamped(1);
        storeParameters(2);
        // Code 16 without a record is tried only on request, since the plug-in reports that error
        // in a message box.
        if (showErrorBox) refuseMissingRecord();
        processHostRecord();
        report.check(plug.callIndex(12, 0, instance) == kSuccess, "code 12 releases the instance");
    }

private:
    bool instantiate() {
        // Bit depth 0 in an otherwise valid format record must be refused.
        GuardedBlock refused(kLayout.formatSize);
        putU32(refused.data(), 0, format.nWidth);
        putU32(refused.data(), 4, format.nHeight);
        putU32(refused.data(), 8, 0);
        putU32(refused.data(), 12, format.nOrientation);
        report.check(PlugClient::low32(plug.callPointer(11, refused.data())) == kFail, "code 11 refuses 16-bit frames");

        GuardedBlock record(kLayout.formatSize);
        putU32(record.data(), 0, format.nWidth);
        putU32(record.data(), 4, format.nHeight);
        putU32(record.data(), 8, format.nBitDepth);
        putU32(record.data(), 12, format.nOrientation);
        const Word r = plug.callPointer(11, record.data());
        if (r == 0 || PlugClient::low32(r) == kFail) {
            report.fail("code 11 refused %ux%u depth %u", format.nWidth, format.nHeight, format.nBitDepth);
            return false;
        }
        // Stored for every later call; run stops right after a failed instantiate, so no later
        // method sees a null instance.
        instance = PlugClient::asPointer(r);
        return true;
    }

    void checkDefaults() {
        // Code 9 answers in float bits, so defaults are compared bit for bit.
        for (uint32_t i = 0; i < facts.aDefaults.size(); ++i)
            report.check(plug.callIndex(9, i, instance) == floatBits(facts.aDefaults[i]),
                         "code 9 on a new instance reads the default");
    }

    void record(const char* label, uint32_t k, const uint8_t* pixels, const char* part = "") {
        // Logs round, size, bits per pixel, orientation, label and frame number with a digest of
        // the frame's bytes.
        report.line("r%d %ux%ux%u o%u %s%s #%u %016llx", round, format.nWidth, format.nHeight, b * 8,
                    format.nOrientation, label, part, k,
                    static_cast<unsigned long long>(digestBytes(pixels, bytes)));
    }

    void processInPlace(uint32_t k) {
        GuardedBlock frame(bytes);
        // Seed k + 10 * round: in round 1, frame 0 gets scene 10.
        fillScene(frame.data(), format.nWidth, format.nHeight, b, k + 10 * uint32_t(round));
        report.check(plug.callPointer32(3, frame.data(), instance) == kSuccess, "code 3 succeeds");
        record("code3", k, frame.data());
    }

    void storeParameters(int set) {
        GuardedBlock setRecord(kLayout.paramSetSize);
        std::string shown;
        for (uint32_t i = 0; i < facts.aParamNames.size(); ++i) {
            const float value = parameterValue(i, set);
            // Refilled for every parameter, so each store sees the same non-zero bytes after the
            // float whatever the previous call did.
            setRecord.fill(0x5A);  // the bytes beyond the float carry whatever the host left there
            putU32(setRecord.data(), 0, i);
            putF32(setRecord.data(), kLayout.paramSetValue, value);
            report.check(plug.callPointer32(8, setRecord.data(), instance) == kSuccess, "code 8 stores a value");
            // Code 9 must return exactly the stored bits, even 1.75 and -0.25 from set 2, because
            // clamping only happens at a frame.
            report.check(plug.callIndex(9, i, instance) == floatBits(value),
                         "code 9 reads back the stored value unclamped");
            const auto* text = static_cast<const char*>(PlugClient::asPointer(plug.callIndexWord(7, i, instance)));
            // memchr within 16 bytes keeps the read inside the text's limit before the text is
            // appended as a C string.
            if (text == nullptr || std::memchr(text, 0, 16) == nullptr) {
                report.fail("code 7: no display text within 16 bytes");
                continue;
            }
            shown += ' ';
            shown += text;
        }
        report.line("r%d set %d display%s", round, set, shown.c_str());
    }

    void checkClamped(int set) {
        for (uint32_t i = 0; i < facts.aParamNames.size(); ++i)
            report.check(plug.callIndex(9, i, instance) == floatBits(clamped(parameterValue(i, set))),
                         "a frame clamps the stored values to 0..1");
    }

    void processCopy(uint32_t k, uint32_t inputCount) {
        // All three buffers get distinct scenes, so an output left untouched or taken from the
        // wrong input changes the logged digest.
        GuardedBlock first(bytes), second(bytes), output(bytes);
        fillScene(first.data(), format.nWidth, format.nHeight, b, 20 + k + 10 * uint32_t(round));
        fillScene(second.data(), format.nWidth, format.nHeight, b, 40 + k);
        fillScene(output.data(), format.nWidth, format.nHeight, b, 60 + k);
        // These input digests are compared after the call to catch writes into the host's inputs.
        const uint64_t firstBefore = digestBytes(first.data(), bytes), secondBefore = digestBytes(second.data(), bytes);

        // Exactly nInputFrames pointers, ending at the guard page: only the first may be read.
        GuardedBlock inputs(inputCount * sizeof(void*));
        // With a count of 3 the list repeats the second frame; only count pointers are copied, so
        // the block ends right after the last one.
        const void* list[3] = {first.data(), second.data(), second.data()};
        std::memcpy(inputs.data(), list, inputCount * sizeof(void*));
        GuardedBlock copy(kLayout.frameCopySize);
        // Zeroed, so every field other than the count and the two pointers holds 0.
        copy.fill(0);
        putU32(copy.data(), 0, inputCount);
        putPointer(copy.data(), kLayout.frameCopyInputs, inputs.data());
        putPointer(copy.data(), kLayout.frameCopyOutput, output.data());

        report.check(plug.callPointer32(14, copy.data(), instance) == kSuccess, "code 14 succeeds");
        report.check(
            digestBytes(first.data(), bytes) == firstBefore && digestBytes(second.data(), bytes) == secondBefore,
            "code 14 leaves the host's input frames as they were");
        record("code14", k, output.data());
    }

    // With no multi-frame record the plug-in reports the error in a message box, which must not
    // keep a host without a display waiting.
    void refuseMissingRecord() {
        report.check(plug.callPointer32(16, nullptr, instance) == kFail, "code 16 without a record fails");
    }

    // Pixels and slot record sit in separate guarded blocks, so an overrun of either reaches a
    // guard page of its own.
    struct HostSlot {
        GuardedBlock pixels;
        GuardedBlock slot;
        explicit HostSlot(size_t bytes) : pixels(bytes), slot(kLayout.slotSize) {}
    };

    // Both slots describe a frame of this run's format and differ only in the pixel pointer.
    void fillSlot(HostSlot& s) const {
        s.slot.fill(0);
        putU32(s.slot.data(), 0, 1001);
        putU32(s.slot.data(), kLayout.slotBytesPerPixel, b);
        putPointer(s.slot.data(), kLayout.slotPixels, s.pixels.data());
        putU32(s.slot.data(), kLayout.slotWidth, format.nWidth);
        putU32(s.slot.data(), kLayout.slotHeight, format.nHeight);
    }

    // Code 16 with the host's own record and slots, twice; then one more code 3, after which the
    // host's slots and buffers must still be exactly as the host left them: the plug-in never
    // takes over, frees or resizes what a host handed it.
    void processHostRecord() {
        HostSlot in(bytes), out(bytes);
        fillSlot(in);
        fillSlot(out);
        GuardedBlock multi(kLayout.multiSize);
        multi.fill(0);
        // One input slot and one output slot, with the counts at offset 0 and at multiOutputCount.
        putU32(multi.data(), 0, 1);
        putPointer(multi.data(), kLayout.multiInputs, in.slot.data());
        putU32(multi.data(), kLayout.multiOutputCount, 1);
        putPointer(multi.data(), kLayout.multiOutputs, out.slot.data());
        // Copies taken before any call; unchanged compares the live records with them after both
        // code 16 calls and again after the extra code 3.
        const std::vector<uint8_t> inSlotBefore(in.slot.data(), in.slot.data() + kLayout.slotSize);
        const std::vector<uint8_t> outSlotBefore(out.slot.data(), out.slot.data() + kLayout.slotSize);
        const std::vector<uint8_t> multiBefore(multi.data(), multi.data() + kLayout.multiSize);

        for (uint32_t k = 0; k < 2; ++k) {
            // Both pixel buffers are refilled on each pass, so each code 16 call starts from a
            // known picture; the input is logged too, showing whether it was written.
            fillScene(in.pixels.data(), format.nWidth, format.nHeight, b, 80 + k + 10 * uint32_t(round));
            fillScene(out.pixels.data(), format.nWidth, format.nHeight, b, 90 + k);
            report.check(plug.callPointer32(16, multi.data(), instance) == kSuccess, "code 16 succeeds");
            record("code16", k, out.pixels.data(), "-out");
            record("code16", k, in.pixels.data(), "-in");
        }
        auto unchanged = [&] {
            return std::memcmp(in.slot.data(), inSlotBefore.data(), kLayout.slotSize) == 0 &&
                   std::memcmp(out.slot.data(), outSlotBefore.data(), kLayout.slotSize) == 0 &&
                   std::memcmp(multi.data(), multiBefore.data(), kLayout.multiSize) == 0;
        };
        report.check(unchanged(), "code 16 leaves the host's record and slot records as they were");

        // Pixel digests after the last code 16; processInPlace uses its own block, so a change
        // here can only come from the plug-in.
        const uint64_t inPixels = digestBytes(in.pixels.data(), bytes),
                       outPixels = digestBytes(out.pixels.data(), bytes);
        // Frame number 7 only labels this extra code 3 frame and seeds its scene with 7 + 10 *
        // round.
        processInPlace(7);
        report.check(unchanged() && digestBytes(in.pixels.data(), bytes) == inPixels &&
                         digestBytes(out.pixels.data(), bytes) == outPixels,
                     "a code 3 after code 16 leaves the host's slots and pixels alone");
    }

    PlugClient& plug;
    Report& report;
    const PluginFacts& facts;
    const FormatCase format;
    const int round;
    const uint32_t b;
    const size_t bytes;
    const void* instance = nullptr;
};

}  // namespace

void runFrames(PlugClient& plug, Report& report, const PluginFacts& facts, const FormatCase& format, int round,
               bool showErrorBox) {
    // The FrameRun temporary lives until run returns, which keeps all its guarded blocks valid
    // during the calls.
    FrameRun(plug, report, facts, format, round).run(showErrorBox);
}

}  // namespace zor::platform
