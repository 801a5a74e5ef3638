/*
 * Exchanges sounds with a hardware unit as system exclusive messages. For "ManagePatchA",
 * PatchExchange checks the unit's identity and then moves the edited patch or a whole bank, leaf
 * by leaf, between the unit and the buffers or records. For a bank, the leaves' own addresses are
 * shifted to the unit's user areas. A transfer session only runs Handshake, and its result is
 * shown as a message whatever the outcome.
 */
#include "patches/hardware_transfer.h"

#include "general/plugin_strings.h"
#include "general/text.h"
#include "general/text_codes.h"
#include "patches/buffer_accessor.h"
#include "patches/patch_functors.h"
#include "uiframework/error_output.h"
#include "uiframework/framework.h"
#include "uiframework/functors.h"
#include "uiframework/midi/requester.h"
#include "uiframework/midi/setup.h"
#include "winui/cursor.h"
#include "winui/progress_bar.h"
#include "winui/text_dialog.h"

namespace qvl {
namespace {

// Packs four address bytes of 7 bits each into one number without gaps, so that sums carry as the
// unit counts. Each argument must lie within 0 to 127.
constexpr int32_t Address(int a, int b, int c, int d) { return a << 21 | b << 14 | c << 7 | d; }

constexpr uint8_t kIdentityRequest[] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
constexpr int kPacedInterval = ML::COutDevice::kPlusWireTime + 10;

// Where the unit keeps each buffer of its user sounds, in the order of a patch record.
constexpr struct {
  // Sound n begins at first + n * stride. For the rhythm set of patch 127, the distance is 254
  // steps of the second byte, which carries: 0x58 0 0 0 becomes 0x59 0x7E 0 0. The rows are
  // matched to the buffers of CollectPatchBuffers by position alone, so a buffer added there needs
  // its row here.
  int32_t first, stride;
} kUserAreas[] = {
    {Address(0x50, 0, 0, 0), Address(0, 1, 0, 0)},  // set-up
    {Address(0x51, 0, 0, 0), Address(0, 1, 0, 0)},  // system
    {Address(0x30, 0, 0, 0), Address(0, 1, 0, 0)},  // patch
    {Address(0x58, 0, 0, 0), Address(0, 2, 0, 0)},  // rhythm set
    {Address(0x52, 0, 0, 0), Address(0, 1, 0, 0)},  // multi-effect types
    {Address(0x53, 0, 0, 0), Address(0, 1, 0, 0)},  // chorus types
    {Address(0x54, 0, 0, 0), Address(0, 1, 0, 0)},  // reverb types
};

// A session's questions are DT1 messages of one zero, answered one step higher in the first address byte.
constexpr uint8_t kZero[] = {0};
constexpr int32_t kUnitKindAddress = Address(0x70, 0, 2, 0);
constexpr int32_t kFirmwareAddress = Address(0x70, 0, 1, 0);
constexpr int32_t kDisconnectAddress = Address(0x70, 0x40, 1, 0);
// A question to 0x70 0 2 0 is thus answered from 0x71 0 2 0.
constexpr int32_t kReplyOffset = Address(1, 0, 0, 0);
constexpr int kFirmwareSize = 48;

// The host may close the instance whenever a dialog serves its messages.
class PatchExchange {
 public:
  // Takes the front of both lists, so neither may be empty. Exchange asks IsUsable before it
  // constructs this.
  PatchExchange(CZelModuleInstance& instance, CZelMidiSet& set)
      : instance_(&instance),
        input_(set.inputs.front()),
        output_(set.outputs.front()),
        requester_(input_, output_, {.attempts = 1, .milliseconds = 3000}) {}

  // False when the unit is of another model or stops answering.
  bool Run(const std::string& verb) {
    // The interval is set before the first message, the identity request, and holds for the whole
    // exchange.
    output_.GetDevice()->SetSysExInterval(kPacedInterval);
    const std::optional<ML::CLongMessage> identity = requester_.SendAndWait(kIdentityRequest);
    if (!identity || ML::ModelIdFromIdentityReply(*identity) != input_.GetModelId()) return false;

    if (verb == "sendTemp") SendTemp();
    if (verb == "getTemp") return GetTemp();
    if (verb == "sendUser") return TransferBank(kCodeSendPatchesMessage, "Sending", &PatchExchange::SendUser);
    if (verb == "getUser") return TransferBank(kCodeGetPatchesMessage, "Getting", &PatchExchange::GetUser);
    return true;
  }

 private:
  bool IsClosed() const { return !CZelFramework::Instance().HasInstance(instance_); }
  const CBufferAccessor& Buffers() const { return GetBufferAccessor(instance_->context); }

  void SendTemp() {
    // DT1 messages are not acknowledged, so there is no result to hand back.
    const UL::CWaitCursor waitCursor;
    Buffers().pat->ForEachLeaf(
        [this](const CZelStruct& leaf) { output_.SendDt1(leaf.GetAbsoluteRange().begin, leaf.GetData()); });
  }

  // Marked as the writing of a whole sound, so that linked tones are not copied over one another as they arrive.
  bool GetTemp() {
    const UL::CWaitCursor waitCursor;
    instance_->context.SetNumber(*Buffers().writePatch, 0, true);
    const bool received = requester_.RequestBuffer(*Buffers().pat);
    // Set back to odd whether or not the unit answered. Otherwise a failed request would leave the
    // instance marked as in the middle of a write.
    instance_->context.SetNumber(*Buffers().writePatch, 1, true);
    return received;
  }

  // Banks travel between their records and the unit, so the sound being edited stays as it is.
  bool TransferBank(TextCode question, const char* activity, bool (PatchExchange::*transfer)(int)) {
    const UL::BoxAnswer answer = UL::CTextDialog::ShowMessage(UL::BoxButtons::kOkCancel, UL::BoxIcon::kQuestion,
                                                              GT::GetTextCodeTable().GetText(question));
    // True here means that nothing went wrong. False would make Invoke report a connection error
    // to a user who merely cancelled.
    if (answer != UL::BoxAnswer::kOk) return true;

    GT::IProgress& progress = GetProgressBar();
    progress.SetCancelEnabled(false);
    const GT::CProgressSession session(progress);
    progress.SetMaximum(kPatchesPerBank);
    for (int patch = 0; patch < kPatchesPerBank; ++patch) {
      progress.SetMessage(GT::FormatString("%s %02d", activity, patch + 1));
      progress.SetPosition(patch + 1);
      // Must come after the progress calls, which can serve messages, and before the transfer,
      // which uses the instance's buffers. A closed instance ends the loop without an error.
      if (IsClosed()) break;
      if (!(this->*transfer)(patch)) return false;
    }
    return true;
  }

  // The unit's addresses for the leaves of a record.
  std::vector<CZelRange> UserRanges(int patch) const {
    std::vector<CZelRange> ranges;
    const auto* area = kUserAreas;
    for (CZelStruct* buffer : CollectPatchBuffers(*instance_)) {
      // One distance for the whole buffer keeps its leaves as far apart as they are in the
      // instance. For patch 1, a leaf at offset x of the pat buffer lands at 0x30 1 0 0 plus x.
      const int32_t distance = area->first + patch * area->stride - buffer->GetAbsoluteRange().begin;
      buffer->ForEachLeaf(
          [&](const CZelStruct& leaf) { ranges.push_back(MoveRange(leaf.GetAbsoluteRange(), distance)); });
      ++area;
    }
    return ranges;
  }

  bool SendUser(int patch) {
    ML::ByteSpan record = *CPatchManager::Instance().GetPatchRecord(patch);
    for (const CZelRange range : UserRanges(patch)) {
      const size_t size = range.end - range.begin;
      // A span's first() must not ask for more than is left, so a record that is too short ends
      // the sending at the first leaf it cannot fill.
      if (size > record.size()) break;
      output_.SendDt1(range.begin, record.first(size));
      record = record.subspan(size);
    }
    return true;
  }

  bool GetUser(int patch) {
    PatchRecord record;
    for (const CZelRange range : UserRanges(patch)) {
      // The ranges come in record order, so appending the answers builds the record. A missing
      // answer drops the part collected so far, and the bank keeps its old patch.
      const std::optional<ML::Bytes> data = requester_.RequestRq1Dt1(range.begin, range.end - range.begin);
      if (!data) return false;
      record.insert(record.end(), data->begin(), data->end());
    }
    CPatchManager& manager = CPatchManager::Instance();
    // Pushed once, when the first record is complete. A failure before that leaves bank and
    // history untouched, and after it a single undo takes back all patches received.
    if (patch == 0) manager.PushCurrentBankHistory(kMainList);
    manager.GetPatchRecord(patch) = SharePatch(std::move(record));
    return true;
  }

  CZelModuleInstance* instance_;
  CZelMidiIn& input_;
  CZelMidiOut& output_;
  CZelMidiRequester requester_;
};

struct FManagePatchA final : IZelFunctor {
  static bool Exchange(const std::string& verb, CZelModuleInstance& instance) {
    const CZelMidiConnection connection(instance.midi);
    // The connection must outlive the exchange, which keeps references to its input and output.
    return connection.IsUsable() && PatchExchange(instance, connection.GetSet()).Run(verb);
  }

  std::string Invoke(const std::string& arguments, CZelModuleInstance& instance) override {
    const bool succeeded = Exchange(ParseFunctorArguments(arguments), instance);
    // The exchange may have shown dialogs, so the instance may be gone by now. RefreshPatchViews
    // checks for that before it uses the pointer.
    RefreshPatchViews(&instance);
    if (!succeeded) ReportTextCode(kCodeConnectTargetError);
    return {};
  }
};

struct FFaroxen final : IZelFunctor {
  std::string Invoke(const std::string&, CZelModuleInstance& instance) override {
    RunTransferSession(instance, 3);
    return {};
  }
};

TextCode Handshake(const CZelModuleInstance& instance, int attempts) {
  const CZelMidiConnection connection(instance.midi);
  if (!connection.IsUsable()) return kCodeConnectTargetError;
  CZelMidiOut& output = connection.GetSet().outputs.front();
  output.GetDevice()->SetSysExInterval(0);

  CZelMidiRequester requester(connection.GetSet().inputs.front(), output, {.attempts = attempts, .milliseconds = 1000});
  const auto ask = [&](int32_t address, int size) {
    return requester.RequestReply(address, kZero, address + kReplyOffset, size).has_value();
  };
  // The firmware question goes out only if the first was answered. Only the arrival of a reply of
  // the right size counts, and its content is not looked at. Either outcome is a text code for the
  // user, so there is no silent success.
  return ask(kUnitKindAddress, 1) && ask(kFirmwareAddress, kFirmwareSize) ? kCodeFaroxenDeviceUnavailableError
                                                                          : kCodeFaroxenConnectTargetError;
}

// The set may have no output at all, and front() needs one.
void OnDisconnect(CZelMidiSet& set) {
  if (!set.outputs.empty()) set.outputs.front().SendDt1(kDisconnectAddress, kZero);
}

}  // namespace

void RegisterHardwareFunctors() {
  // Static, since the registry goes on calling the functors long after this function has returned.
  static FManagePatchA managePatch;
  static FFaroxen faroxen;
  CZelFunctorRegistry::Instance().Register("ManagePatchA", managePatch);
  CZelFunctorRegistry::Instance().Register("FaroXen", faroxen);
  CZelMidiSetup::Instance().SetPreferredPortName(PluginStrings::kPreferredMidiPortName);
  CZelMidiSetup::Instance().SetDisconnectHook(OnDisconnect);
}

bool IsTransferVerb(const std::string& verb) {
  return verb == "sendTemp" || verb == "getTemp" || verb == "sendUser" || verb == "getUser";
}

void RunTransferSession(CZelModuleInstance& instance, int attempts) { ReportTextCode(Handshake(instance, attempts)); }

}  // namespace qvl
