// ovwLightmessageModule: the advisor's light messages over the 3-D view: queued, slid in, shown, faded out.
#pragma once

#include "qkString.h"
#include "qkUniString.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <list>

class qkINI;
class qoWidget;
class qoWidgetListBox;
struct qoMouseState;

// The overlay module of the light messages: up to three boxes under the top of the view, each with the
// advisor's portrait, one or two lines of text and, for a message about a place, an arrow that takes the camera
// there. Messages wait in a queue in the order they came; a box slides into its row in 700 ms, stays for the
// message's display time and fades out in 700 ms, and the messages behind it move up a row. A message that
// waits longer than its maximum wait is dropped unseen.
class ovwLightmessageModule : public wdModuleBase
{
public:
    // The time a box takes to slide into its row and to fade out, in milliseconds.
    static constexpr int64_t s_AnimationMs = 700;
    // Rows shown at once, and display slots made.
    static constexpr int32_t s_Rows = 3;
    static constexpr int32_t s_Slots = 4;

    // One posted message.
    struct Message
    {
        int32_t m_Slot = -1;
        qkUniString m_Text;
        qkString m_TextKey;
        qkString m_Head;
        int64_t m_DisplayMs = 0;
        int64_t m_MaxWaitMs = 0;
        int64_t m_ShownAt = 0;
        int64_t m_CreatedAt = 0;
        int64_t m_FadeStart = 0;
        int64_t m_MoveStart = 0;
        uint8_t m_HasPosition = 0;
        float m_Position[3] = {0.0f, 0.0f, 0.0f};
        uint8_t m_Moving = 0;
        uint8_t m_Fading = 0;
        uint8_t m_Done = 0;
        uint8_t m_Remove = 0;
        int32_t m_Row = -1;
    };
    // The eight widgets of a display slot, made from the templates at Ignite, and the message it shows.
    struct Slot
    {
        Message* m_Message = nullptr;
        qoWidget* m_Box = nullptr;
        qoWidget* m_Head = nullptr;
        qoWidget* m_Arrow = nullptr;
        qoWidget* m_Text = nullptr;
        qoWidget* m_Text1 = nullptr;
        qoWidget* m_Text2 = nullptr;
        qoWidget* m_HeadBorder1 = nullptr;
        qoWidget* m_HeadBorder2 = nullptr;
    };
    // The five colours, alpha in the high byte, then red, green and blue.
    struct Colors
    {
        uint32_t m_Back = 0x992A252Cu;
        uint32_t m_Border = 0xFF635E62u;
        uint32_t m_HeadBorder1 = 0xFF919191u;
        uint32_t m_HeadBorder2 = 0xFF000000u;
        uint32_t m_Text = 0xFFE6DCFAu;
    };

    explicit ovwLightmessageModule(wdControllerBase* controller);
    ~ovwLightmessageModule() override;
    // The module made last, or null.
    static ovwLightmessageModule* Get();

    // Makes the four slots under "VIEWPORT", finds the test list, takes the rows' geometry from
    // "BOX_LIGHTMESSAGE" and the colours from "Box_LightMessage.ini" when the file is there; the simulation's
    // advisor pop-up comes here from now on. True.
    bool Ignite(const char* name) override;
    // The simulation's pop-up is taken back, the queue emptied and the slots' widgets deleted.
    bool Shutdown() override;
    // Every queued message removed and its box hidden.
    void Reset() override;
    // Expiry, removal, placement and animation of the messages, at the game clock's application time.
    void Process() override;
    const char* GetName() override { return "ovwLightmessageModule"; }

    // The scripts' messages, the second one about a place (its arrow moves the camera there; a head the
    // graphics index does not know is dropped).
    void AddMessage(const qkUniString& text, const qkString& head, int64_t displayMs, int64_t maxWaitMs);
    void AddMessageAt(const qkUniString& text, const qkString& head, const float position[3], int64_t displayMs,
                      int64_t maxWaitMs);
    // A message by its key of the localised texts: a key without text is dropped, and so is an unknown head.
    void AddMessageByKey(const qkString& key, const qkString& head, int64_t displayMs, int64_t maxWaitMs);
    // The advisor's pop-up of the rules and the entities (a bridge that cannot be destroyed, a hut without
    // resources): the message by key on the one module; nothing while there is none.
    static void ShowAdvisorPopup(const char* key, const char* head, int64_t displayMs, int64_t maxWaitMs);
    // The selection's and the simulation's advice; the latter only while [TUTORIAL] ShowMessageSim is on.
    void ShowSelectionAdvice(const qkString& key);
    void ShowSimulationAdvice(const qkString& key);

    // The colours of the table read from an INI file, each keeping its value when its key is missing.
    static void ReadColors(qkINI& ini, Colors& colors);
    const Colors& GetColors() const { return m_Colors; }
    const std::list<Message*>& GetQueue() const { return m_Queue; }
    const Slot& GetSlot(int32_t index) const { return m_SlotTable[index]; }
    // The y of the top row's box and the rows' step (the box's height and the gap below it).
    float GetTop() const { return m_Top; }
    float GetRowStep() const { return m_Height + m_Gap; }

private:
    void Queue(Message* message);
    void ExpireMessages(int64_t now);
    void RemoveFinished();
    void PlaceMessages(int64_t now);
    void AnimateMessages(int64_t now);
    void SetMessageText(Slot& slot, const qkUniString& text);
    void ShowSlot(Slot& slot, Message& message, int32_t row);
    void FreeSlot(Slot& slot);
    void MakeSlots();
    static int64_t Now();
    static bool GoTo(qoWidget* arrow, int32_t button, const qoMouseState* state);

    float m_Top = 0.0f;
    float m_Height = 0.0f;
    float m_Gap = 0.0f;
    Slot m_SlotTable[s_Slots];
    std::list<Message*> m_Queue;
    qoWidgetListBox* m_TestList = nullptr;
    Colors m_Colors;
};
