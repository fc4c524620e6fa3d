#include "platform/services/realtime_database_factory.h"

#include "platform/core/outside_text.h"
#include "platform/net/http_client.h"
#include "platform/services/embedded_realtime_database.h"
#include "platform/services/rest_realtime_database.h"
#include "platform/storage/settings.h"

namespace vn {

std::unique_ptr<IRealtimeDatabase> RealtimeDatabaseFactory::Open(const std::string& url, MainThreadQueue& queue,
                                                                 std::string* why) {
  static constexpr std::string_view FILE_SCHEME = "file://";
  if (url.rfind(FILE_SCHEME, 0) == 0 && url.size() > FILE_SCHEME.size())
    return std::make_unique<EmbeddedRealtimeDatabase>(queue, url.substr(FILE_SCHEME.size()));
  if (!HttpClient::SchemeOf(url).empty()) {
    const Settings& settings = Settings::Instance();
    RestRealtimeDatabase::Options options;
    options.baseUrl = url;
    options.authToken = settings.GetString("DATABASE_AUTH_TOKEN", "");
    options.http.connectTimeoutSeconds = settings.GetInt("DATABASE_CONNECT_TIMEOUT", 10);
    options.http.totalTimeoutSeconds = settings.GetInt("DATABASE_TIMEOUT", 20);
    // The slow-transfer window is as long as the whole time limit, so slowness alone does not end
    // a request earlier.
    options.http.lowSpeedTimeSeconds = options.http.totalTimeoutSeconds;
    options.http.retries = settings.GetInt("DATABASE_RETRIES", 2);
    return std::make_unique<RestRealtimeDatabase>(queue, std::move(options));
  }
  if (why) *why = "DATABASE_URL " + QuoteForLog(url) + " is neither file:// nor http(s)://";
  return nullptr;
}

}  // namespace vn
