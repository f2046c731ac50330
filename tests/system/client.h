// A client's part in the system test, and the secrets that every client is given.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace marquent::system {

// Secrets that occur nowhere else. A server's switch value cannot hold a dash or a blank.
inline constexpr std::string_view kReadCommunity = "rdQz81vXkq";
inline constexpr std::string_view kWriteCommunity = "wrJ4tkP9mh";
inline constexpr std::string_view kLogin = "lgMw3zT6qy";
// The device store's for meshmap's modules, which know no other.
inline constexpr std::string_view kStoredCommunity = "stN5bWc2xe";
inline const std::vector<std::string_view> kSecrets = {kReadCommunity, kWriteCommunity, kLogin,
                                                       kStoredCommunity};

// A run that the weather spoiled is made again, as a user would, this many times at most. Nothing
// is sent twice, so a routescan run is whole less than half the time. Over forty seeds of the
// test's weather no client needed more than twelve runs.
inline constexpr int kAttempts = 20;

// A client's part in the run. Start is called again after a run that was not whole.
class Client {
public:
    enum class Outcome { Running, Whole, Spoiled };

    explicit Client(std::string name) : m_name(std::move(name)) {}
    virtual ~Client() = default;

    const std::string& Name() const { return m_name; }
    virtual void Start() = 0;
    // Polled while the loop runs; it takes the result when there is one.
    virtual Outcome Check() = 0;
    // What the last run found, for a failure's message.
    virtual std::string Found() const = 0;

private:
    std::string m_name;
};

}  // namespace marquent::system
