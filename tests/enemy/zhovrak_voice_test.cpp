/*
 * Checks Zhovrak's spoken clips: playing one opens the mouth on his visible head, a second clip
 * does not replace the first, and GameSounds at 0 keeps him silent. Each test calls
 * StartWithSounds before PlayVoice.
 */
#include "enemy/enemy_fixture.h"
#include "platform/store.h"

namespace zh::test {
namespace {

class ZhovrakVoiceTest : public EnemyTest {
 protected:
  AudioSource* Voice() const { return zhObj->GetComponent<AudioSource>(); }
  void StartWithSounds(int on) {
    engine.store().SetInt("GameSounds", on);
    Start();
    if (on == 1 && !Voice()->SetClip("sfx/hit1")) GTEST_SKIP() << "generated sounds are not built";
    // The probe above leaves a clip set; clearing it makes the first PlayVoice start from an empty
    // source, so the clip checked later is its own.
    Voice()->ClearClip();
  }
};

TEST_F(ZhovrakVoiceTest, VoiceMovesTheMouthAndNeverInterruptsAnother) {
  StartWithSounds(1);
  zh->PlayVoice("sfx/hit1");
  EXPECT_TRUE(Voice()->IsPlaying());
  EXPECT_TRUE(head->talk);
  EXPECT_TRUE(head->IsInvoking("StopMouthAnim"));
  zh->PlayVoice("sfx/hit2");
  EXPECT_EQ(Voice()->clip, "sfx/hit1");
}

TEST_F(ZhovrakVoiceTest, HiddenHeadKeepsItsMouthShut) {
  StartWithSounds(1);
  zh->PauseRunning("punch");
  zh->PlayVoice("sfx/hit1");
  EXPECT_TRUE(Voice()->IsPlaying());
  EXPECT_FALSE(head->talk);
}

TEST_F(ZhovrakVoiceTest, SoundsOffSaysNothing) {
  StartWithSounds(0);
  zh->PlayVoice("sfx/hit1");
  EXPECT_FALSE(Voice()->IsPlaying());
  EXPECT_FALSE(head->talk);
}

}  // namespace
}  // namespace zh::test
