/*
 * Plays the rewarded video, consent and mediation services in one object that hands itself out as
 * each of them. Requests from the code under test are recorded, and the listener and consent
 * callback are stored. The test then picks an answer, which is posted to the thread and calls what
 * was stored, and calls Flush before checking the effects. The request list is guarded by m_lock,
 * while the loaded flag, state and show count are atomics.
 */
#pragma once
// A scripted ad provider for tests: it answers only when told, and like a real service it
// calls its listeners from a thread of its own (Flush waits until they ran).
#include "lib/services/AdServices.h"
#include "lib/services/house/HouseAdProvider.h"

#include <atomic>
#include <future>
#include <mutex>

namespace PlumeTest
{

class FakeAdProvider final : public Vireo::AdProvider,
                             Vireo::RewardedVideoService,
                             Vireo::ConsentService,
                             Vireo::MediationService
{
public:
    struct Request
    {
        std::string kind;
        std::string adUnitId;
        Vireo::AdRequest request;
    };

    Vireo::RewardedVideoService& rewardedVideo() override { return *this; }
    Vireo::ConsentService& consent() override { return *this; }
    Vireo::MediationService& mediation() override { return *this; }
    // Gives one line per request, in the order recorded. A rewarded request for unit "u1" with npa
    // "1" reads "rewarded unit=u1 npa=1"; when npa is empty that last part is left out.
    std::vector<std::string> requestLog() const override
    {
        std::lock_guard lock(m_lock);
        std::vector<std::string> out;
        for (const auto& r : m_requests)
            out.push_back(r.kind + " unit=" + r.adUnitId + (r.request.Extra("npa").empty() ? "" : " npa=" + r.request.Extra("npa")));
        return out;
    }
    void Shutdown() override { m_thread.Stop(); }

    // ---- what the test tells the service to do (each answer comes from its thread) ----------
    void FinishConsent()
    {
        // Without an earlier Start there is no callback and the answer does nothing. The callback
        // stays stored, so finishing twice calls it twice.
        m_thread.Post([this] {
            if (m_consentDone)
                m_consentDone("done");
        });
    }
    void AnswerLoaded()
    {
        // Set before the callback is posted, so that a listener asking IsLoaded from onLoaded
        // already gets true.
        m_loaded = true;
        m_thread.Post([this] { Call(m_listener.onLoaded); });
    }
    void AnswerFailed(const std::string& message)
    {
        // The message is copied into the task, because the caller's string may be gone when the
        // thread gets to it.
        m_thread.Post([this, message] {
            if (m_listener.onFailedToLoad)
                m_listener.onFailedToLoad(message);
        });
    }
    void AnswerRewarded()
    {
        m_thread.Post([this] {
            if (m_listener.onRewarded)
                m_listener.onRewarded("gift", 1);
        });
    }
    void AnswerClosed()
    {
        m_loaded = false;
        m_thread.Post([this] { Call(m_listener.onClosed); });
    }
    /// Waits until every answer posted so far has run on the service's thread.
    void Flush()
    {
        // The task refers to this local promise, so the wait also keeps the frame alive until the
        // task has signalled. Calling Flush from a listener on the service's thread would block
        // the thread that has to run the task.
        std::promise<void> done;
        auto future = done.get_future();
        m_thread.Post([&done] { done.set_value(); });
        future.wait();
    }
    // Returns a copy, so a test can walk the list while more requests are being recorded.
    std::vector<Request> Requests() const
    {
        std::lock_guard lock(m_lock);
        return m_requests;
    }
    int shows() const { return m_shows; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }

    // ---- the service side -------------------------------------------------------------------
    bool Initialize(const std::string&) override { return true; }
    void SetListener(Listener listener) override { m_listener = std::move(listener); }
    void LoadAd(const Vireo::AdRequest& request, const std::string& adUnitId) override { Record("rewarded", adUnitId, request); }
    bool IsLoaded() const override { return m_loaded; }
    void Show() override
    {
        // Showing uses up the loaded ad, and IsLoaded is false until AnswerLoaded or
        // SetLoaded(true). No listener is called from here; the test sends the reward and the
        // close itself.
        ++m_shows;
        m_loaded = false;
    }
    void Start(const std::string&, int, std::function<void(const std::string&)> onComplete) override
    {
        // Kept instead of called, so consent stays pending until FinishConsent. A second Start
        // replaces the first callback.
        m_consentDone = std::move(onComplete);
    }
    int GetState() const override { return m_state; }
    void SetState(int state) override { m_state = state; }
    void LoadInterstitialAdapters(const std::string&, InterstitialListener) override {}
    void RequestInterstitial(const std::string& adUnitId, const Vireo::AdRequest& request) override
    {
        Record("interstitial", adUnitId, request);
    }
    void ShowInterstitial(const std::string&) override {}
    void LoadBannerAdapters(const std::string&, BannerListener) override {}
    void CreateBanner(const std::string& adUnitId, BannerPosition, int, int, const Vireo::AdRequest& request) override
    {
        Record("banner", adUnitId, request);
    }
    void DestroyBanner(const std::string&) override {}

private:
    static void Call(const std::function<void()>& f)
    {
        if (f)
            f();
    }
    // The one place that adds to the list, used for rewarded, interstitial and banner requests;
    // kind is the word that requestLog prints first.
    void Record(std::string kind, const std::string& unit, const Vireo::AdRequest& request)
    {
        std::lock_guard lock(m_lock);
        m_requests.push_back({ std::move(kind), unit, request });
    }

    mutable std::mutex m_lock;
    std::vector<Request> m_requests;
    Listener m_listener;
    std::function<void(const std::string&)> m_consentDone;
    std::atomic<bool> m_loaded { false };
    std::atomic<int> m_state { 0 };
    std::atomic<int> m_shows { 0 };
    // Last: stopped (and joined) first when the provider goes.
    Vireo::HouseAdThread m_thread;
};

} // namespace PlumeTest
