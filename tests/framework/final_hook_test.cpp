// The final hook runs once the outermost message for the window has returned,
// and the framework touches the object no more after it: a hook that deletes
// its object is safe however deep the destruction happened.

#include "dialog.h"
#include "test_resource.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr UINT WM_OUTER = WM_APP + 10;  // sends WM_INNER
constexpr UINT WM_INNER = WM_APP + 11;  // destroys the window
constexpr unsigned char kPoison = 0xDD;

// Where the framework's frames stand when the hook runs, and whether it ran.
int g_handlersRunning = 0;
int g_handlersRunningAtHook = -1;
int g_hooks = 0;

// A dialog that deletes itself in its final hook. Its storage is kept and
// poisoned on delete, so that a write to the object after the hook shows.
class SelfDeletingDialog : public CDialog {
public:
    explicit SelfDeletingDialog(bool destroyInInit) : CDialog(IDD_AT_ORIGIN), m_destroyInInit(destroyInInit) {}

    static void* operator new(std::size_t size) {
        if (size > kStorageSize) throw std::bad_alloc();
        std::memset(Storage(), 0, kStorageSize);
        return Storage();
    }
    static void operator delete(void* storage) noexcept { std::memset(storage, kPoison, kStorageSize); }

    static bool StorageIsPoisoned() {
        const unsigned char* bytes = Storage();
        return std::all_of(bytes, bytes + kStorageSize, [](unsigned char b) { return b == kPoison; });
    }

    const MessageMap* GetMessageMap() const override {
        static const MessageMapEntry entries[] = {
            OnMessage<&SelfDeletingDialog::OnOuter>(WM_OUTER),
            OnMessage<&SelfDeletingDialog::OnInner>(WM_INNER),
        };
        static const MessageMap map{CDialog::GetMessageMap(), entries};
        return &map;
    }

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_destroyInInit) {
            ++g_handlersRunning;
            DestroyWindow();  // the object may be gone from here on
            --g_handlersRunning;
        }
        return TRUE;
    }

    void OnOuter() {
        ++g_handlersRunning;
        SendMessage(WM_INNER);
        --g_handlersRunning;
    }
    void OnInner() {
        ++g_handlersRunning;
        DestroyWindow();
        --g_handlersRunning;
    }

protected:
    void PostNcDestroy() override {
        ++g_hooks;
        g_handlersRunningAtHook = g_handlersRunning;
        delete this;
    }

private:
    static constexpr std::size_t kStorageSize = 512;
    // One block for every instance, never given back, so that it can be read after the delete.
    static unsigned char* Storage() {
        static unsigned char* const storage = static_cast<unsigned char*>(std::malloc(kStorageSize));
        return storage;
    }

    bool m_destroyInInit;
};

class FinalHookTest : public testing::Test {
protected:
    void SetUp() override {
        g_handlersRunning = 0;
        g_handlersRunningAtHook = -1;
        g_hooks = 0;
    }
    void TearDown() override { ui_test::PumpMessages(); }
};

TEST_F(FinalHookTest, RunsAfterTheOutermostMessageOfANestedDestruction) {
    auto* dlg = new SelfDeletingDialog(false);
    ASSERT_TRUE(dlg->Create());
    const HWND hWnd = dlg->m_hWnd;

    SendMessageW(hWnd, WM_OUTER, 0, 0);

    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(g_hooks, 1);
    EXPECT_EQ(g_handlersRunningAtHook, 0) << "the hook ran while a handler of the window was still running";
    EXPECT_TRUE(SelfDeletingDialog::StorageIsPoisoned()) << "the object was written to after its final hook";
}

TEST_F(FinalHookTest, RunsAfterOnInitDialogThatDestroyedTheWindow) {
    auto* dlg = new SelfDeletingDialog(true);
    dlg->Create();  // whatever it returns, the window is gone


    EXPECT_EQ(g_hooks, 1);
    EXPECT_EQ(g_handlersRunningAtHook, 0) << "the hook ran while OnInitDialog was still running";
    EXPECT_TRUE(SelfDeletingDialog::StorageIsPoisoned()) << "the object was written to after its final hook";
}

TEST_F(FinalHookTest, RunsAtOnceWhenDestroyedFromOutside) {
    auto* dlg = new SelfDeletingDialog(false);
    ASSERT_TRUE(dlg->Create());
    const HWND hWnd = dlg->m_hWnd;

    dlg->DestroyWindow();

    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(g_hooks, 1);
    EXPECT_TRUE(SelfDeletingDialog::StorageIsPoisoned()) << "the object was written to after its final hook";
}

}  // namespace
