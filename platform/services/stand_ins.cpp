/*
 * Makes the desktop services in one list that the caller owns. Settings reach only the adverts and
 * the update prompt; the others are made without any.
 */
#include "platform/services/stand_ins.h"

#include "platform/services/ads_sdk.h"
#include "platform/services/analytics_outbox.h"
#include "platform/services/crash_log.h"
#include "platform/services/sound_packs.h"

namespace tt::services {

// Services without a stand-in here answer null on every backend.
std::vector<std::unique_ptr<Service>> makeStandIns(Files& files, const AdsSdkSettings& ads,
                                                   const UpdatePromptSettings& update) {
  std::vector<std::unique_ptr<Service>> all;
  all.push_back(std::make_unique<SoundPacks>());
  all.push_back(std::make_unique<CrashLog>());
  all.push_back(std::make_unique<AdsSdk>(ads));
  // Takes the data folder by address, not as a copy, hence the rule that `files` outlives the
  // list.
  all.push_back(std::make_unique<AnalyticsOutbox>(&files));
  all.push_back(std::make_unique<UpdatePrompt>(update));
  all.push_back(std::make_unique<ReviewPrompt>());
  return all;
}

}  // namespace tt::services
