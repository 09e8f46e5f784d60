// How the workbench serves under pressure: one server per port, clients that
// stall in the middle of a request, and status asked while a long picture is
// being drawn.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "workbench_fixture.h"

namespace {

using Serving = WorkbenchFixture;

// A connection to 127.0.0.1:port that has sent the first bytes of a request
// and then goes silent; -1 when it cannot connect.
int StalledClient(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(uint16_t(port));
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  const char start[] = "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1";
  if (::send(fd, start, sizeof start - 1, 0) < 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST_F(Serving, ASecondServerOnTheSamePortFailsToStart) {
  Serve("");
  mkh::WorkbenchOptions options;
  options.port = bench_->Port();
  options.echoDialogs = false;
  mkh::Workbench second(options);
  std::string error;
  EXPECT_FALSE(second.Start(&error)) << "two servers would split the requests between them";
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  // The first one still answers.
  EXPECT_EQ(GetJson("/api/state").value("name", ""), "sample");
}

TEST_F(Serving, ClientsThatTrickleTheirRequestsDoNotStopTheServer) {
  Serve("");
  // More connections than the server has workers, each sending its request
  // a byte every 1.5 s: never silent for long enough for a five-second read
  // timeout, so without a short one they would hold every worker forever.
  std::vector<int> slow;
  for (int k = 0; k < 2 * mkh::kServerThreads; ++k) {
    const int fd = StalledClient(bench_->Port());
    ASSERT_GE(fd, 0);
    slow.push_back(fd);
  }
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    while (!done) {
      for (int k = 0; k < 15 && !done; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      for (int fd : slow) ::send(fd, "x", 1, MSG_NOSIGNAL);
    }
  });
  client_->set_read_timeout(20, 0);
  auto r = client_->Get("/api/state");
  done = true;
  trickle.join();
  for (int fd : slow) ::close(fd);
  ASSERT_TRUE(r) << "no answer while slow clients hold connections";
  EXPECT_EQ(r->status, 200);
}

TEST_F(Serving, StatusIsAnsweredWhileAPictureIsDrawn) {
  Serve(SampleFile());
  // A picture of 40,000 patches at 4096 x 4096 takes a good second; status
  // asked meanwhile from another connection must not wait for it.
  Ok("/api/new", {{"rows", 200}, {"columns", 200}, {"rect", {0, 0, 1000, 1000}}, {"preset", "corners"}});
  std::atomic<bool> drawn{false};
  std::thread render([&] {
    httplib::Client other("127.0.0.1", bench_->Port());
    other.set_read_timeout(120, 0);
    auto r = other.Get("/api/render.png?width=4096&height=4096");
    EXPECT_TRUE(r && r->status == 200);
    drawn = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the drawing has begun
  int answeredBeforeTheEnd = 0;
  for (int k = 0; k < 200 && !drawn; ++k) {
    auto r = client_->Get("/api/state");
    ASSERT_TRUE(r && r->status == 200);
    if (!drawn) ++answeredBeforeTheEnd;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  render.join();
  // Waiting for the picture would let an answer or two slip in before its end.
  EXPECT_GE(answeredBeforeTheEnd, 10);
  // The picture is of the document as it is: a click after it changes it.
  EXPECT_TRUE(Click("filter-selection").value("changed", json::array()).is_array());
}

TEST_F(Serving, AnswersGoOutUncompressedEvenToBrowsersThatAcceptBrotli) {
  Serve(SampleFile());
  const httplib::Headers browser = {{"Accept-Encoding", "gzip, deflate, br"}};
  for (const char* path : {"/api/scene", "/api/state", "/api/download/svg", "/api/download/document", "/app.js"}) {
    SCOPED_TRACE(path);
    auto r = client_->Get(path, browser);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Encoding"), "");
  }
}

}  // namespace
