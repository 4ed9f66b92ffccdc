/*
 * Lets screen readers read and work the calendar through COM. A request reaches answer(), which
 * loads the system libraries on first use and wraps this object for the asker. The calls that
 * follow name an element by number, and many go through forElement(), which checks the window and
 * the number before the surface is asked. The string getters null their result first, so a failing
 * call leaves nothing to free. After disconnect() the object may live on, but its IAccessible
 * methods, given proper pointers, answer kDisconnected.
 */
#include "calendar_accessible.h"

#include <array>
#include <exception>
#include <optional>

#include "error_boundary.h"
#include "win32_text.h"

namespace fp::win32 {

namespace {

constexpr HRESULT kDisconnected = RPC_E_DISCONNECTED;
// Interface ids come from the headers' own declarations (__uuidof): the import library's
// IID_IAccessible would name oleacc's export and load that library at start.

// oleacc and oleaut32 are loaded when a screen reader first asks: most runs never do, and every
// library loaded at start costs start-up time.
struct AccessibilityLibrary {
  // decltype only takes the type from the declaration, so none of these becomes a link-time
  // import. A null member means the library or the entry was not found.
  decltype(&CoInitializeEx) coInitializeEx = nullptr;
  decltype(&LresultFromObject) lresultFromObject = nullptr;
  decltype(&CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
  decltype(&SysAllocString) sysAllocString = nullptr;
};

// The module is not freed, so the address stays valid for the rest of the run. A missing library
// or name gives nullptr.
template <class Function>
Function entry(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryW(library);
  return module == nullptr
             ? nullptr
             : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const AccessibilityLibrary& accessibilityLibrary() {
  // A function-local static: the libraries are loaded in the first call and the result, nulls
  // included, is kept from then on. The entries follow the order of the struct's members.
  static const AccessibilityLibrary library{
      entry<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx"),
      entry<decltype(&LresultFromObject)>(L"oleacc.dll", "LresultFromObject"),
      entry<decltype(&CreateStdAccessibleObject)>(L"oleacc.dll", "CreateStdAccessibleObject"),
      entry<decltype(&SysAllocString)>(L"oleaut32.dll", "SysAllocString")};
  return library;
}

// Windows parts the lines of a text with CR LF.
std::string withWindowsLineBreaks(const std::string& text) {
  // Expects bare LF: "a\nb" becomes "a\r\nb", but a break that already had its CR would get a
  // second one.
  std::string converted;
  converted.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') {
      converted += '\r';
    }
    converted += c;
  }
  return converted;
}

LONG roleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Door:
      return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::Verse:
      return ROLE_SYSTEM_TEXT;
    case AccessibleRole::Picture:
      return ROLE_SYSTEM_GRAPHIC;
    case AccessibleRole::Announcement:
      return ROLE_SYSTEM_ALERT;
    case AccessibleRole::Area:
      break;
  }
  return ROLE_SYSTEM_CLIENT;
}

LONG statesOf(const AccessibleElement& element) {
  LONG states = 0;
  states |= element.enabled ? 0 : STATE_SYSTEM_UNAVAILABLE;
  // The | binds tighter than the ?:, so an element that is not showing gets both flags.
  states |= element.showing ? 0 : STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
  states |= element.focusable ? STATE_SYSTEM_FOCUSABLE : 0;
  states |= element.focused ? STATE_SYSTEM_FOCUSED : 0;
  // The verse is read, never edited.
  states |= element.role == AccessibleRole::Verse ? STATE_SYSTEM_READONLY : 0;
  return states;
}

// Parts the spatial directions from the structural ones: nullopt sends accNavigate() to its switch
// for first, last, next and previous.
std::optional<Direction> directionOf(long navigation) {
  switch (navigation) {
    case NAVDIR_LEFT:
      return Direction::Left;
    case NAVDIR_RIGHT:
      return Direction::Right;
    case NAVDIR_UP:
      return Direction::Up;
    case NAVDIR_DOWN:
      return Direction::Down;
    default:
      return std::nullopt;
  }
}

}  // namespace

CalendarAccessible::CalendarAccessible(HWND window, CalendarSurface& surface)
    : m_window(window), m_surface(&surface) {}

// A screen reader may still hold references, so the object is not deleted here; the null surface
// is the mark the other methods test before they use the model or the window.
void CalendarAccessible::disconnect() {
  m_surface = nullptr;
  m_window = nullptr;
}

LRESULT CalendarAccessible::answer(WPARAM wParam) {
  const AccessibilityLibrary& library = accessibilityLibrary();
  // The object is handed over through COM, which this thread may not have started yet; a thread
  // that has keeps its own apartment.
  static const bool comStarted =
      library.coInitializeEx != nullptr &&
      SUCCEEDED(library.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  (void)comStarted;
  // LresultFromObject takes the references it needs, so the window's own stays with the window. 0
  // is the WM_GETOBJECT answer for no object.
  return library.lresultFromObject == nullptr
             ? 0
             : library.lresultFromObject(__uuidof(IAccessible), wParam, this);
}

HRESULT CalendarAccessible::QueryInterface(REFIID id, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  // The three interfaces form one chain of single inheritance, so one pointer serves them all. A
  // successful query adds a reference the caller must release.
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
      IsEqualIID(id, __uuidof(IAccessible))) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CalendarAccessible::AddRef() {
  return ++m_references;
}

ULONG CalendarAccessible::Release() {
  // Kept in a local because the member is gone after the delete. The destructor is private, so the
  // object ends here and not in disconnect().
  const ULONG left = --m_references;
  if (left == 0) {
    delete this;
  }
  return left;
}

HRESULT CalendarAccessible::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) {
    return E_POINTER;
  }
  *count = 0;
  return S_OK;
}

HRESULT CalendarAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**) {
  return E_NOTIMPL;
}

HRESULT CalendarAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

HRESULT CalendarAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) {
  return E_NOTIMPL;
}

LONG CalendarAccessible::childOf(const VARIANT& child) {
  // A VARIANT of another type, VT_I2 for instance, is turned down, not converted. -1 is free as
  // the error mark because the valid numbers start at the area's 0.
  if (child.vt != VT_I4) {
    return -1;
  }
  const LONG id = child.lVal;
  return id >= kAreaElement && id <= kAccessibleChildCount ? id : -1;
}

HRESULT CalendarAccessible::text(const std::string& utf8, BSTR* out) const {
  // SysAllocString makes a copy, so the widened temporary may go at the end of the statement; the
  // caller frees the copy. An empty text still yields a non-null BSTR and S_OK, while a missing
  // library is answered like a lack of memory.
  const auto sysAllocString = accessibilityLibrary().sysAllocString;
  *out = sysAllocString == nullptr ? nullptr : sysAllocString(widen(utf8).c_str());
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

template <typename Answer>
HRESULT CalendarAccessible::forElement(const VARIANT& child, Answer answer) const {
  // Tested before the number, so a call after disconnect() gets the same answer whatever element
  // it names, and the answer functions can use m_surface without a test of their own.
  if (m_surface == nullptr) {
    return kDisconnected;
  }
  const LONG id = childOf(child);
  return id < 0 ? E_INVALIDARG : answer(id);
}

HRESULT CalendarAccessible::get_accParent(IDispatch** parent) {
  if (parent == nullptr) {
    return E_POINTER;
  }
  *parent = nullptr;
  if (m_surface == nullptr) {
    return kDisconnected;
  }
  // The window's own object, which the system makes, holds the client area.
  const auto createStd = accessibilityLibrary().createStdAccessibleObject;
  if (createStd == nullptr) {
    return S_FALSE;
  }
  return createStd(m_window, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(parent));
}

HRESULT CalendarAccessible::get_accChildCount(long* count) {
  if (count == nullptr) {
    return E_POINTER;
  }
  *count = kAccessibleChildCount;
  return m_surface == nullptr ? kDisconnected : S_OK;
}

// S_FALSE with a null object tells the caller to go on using this object with the child's number.
// CHILDID_SELF is not a child and gets E_INVALIDARG, like an unknown number.
HRESULT CalendarAccessible::get_accChild(VARIANT child, IDispatch** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  if (m_surface == nullptr) {
    return kDisconnected;
  }
  // Every child is a simple element of this object, with no object of its own.
  return childOf(child) > CHILDID_SELF ? S_FALSE : E_INVALIDARG;
}

HRESULT CalendarAccessible::get_accName(VARIANT child, BSTR* name) {
  if (name == nullptr) {
    return E_POINTER;
  }
  *name = nullptr;
  return forElement(child,
                    [&](LONG id) -> HRESULT { return text(m_surface->accessible(id).name, name); });
}

HRESULT CalendarAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (value == nullptr) {
    return E_POINTER;
  }
  *value = nullptr;
  return forElement(child, [&](LONG id) -> HRESULT {
    // Only the verse has a text, and a text element tells it as its value.
    const AccessibleElement element = m_surface->accessible(id);
    return element.role != AccessibleRole::Verse ? DISP_E_MEMBERNOTFOUND
                                                 : text(withWindowsLineBreaks(element.text), value);
  });
}

HRESULT CalendarAccessible::get_accDescription(VARIANT child, BSTR* description) {
  if (description == nullptr) {
    return E_POINTER;
  }
  *description = nullptr;
  return forElement(child, [&](LONG id) -> HRESULT {
    const std::string said = m_surface->accessible(id).description;
    return said.empty() ? S_FALSE : text(said, description);
  });
}

HRESULT CalendarAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (role == nullptr) {
    return E_POINTER;
  }
  // Stays VT_EMPTY when forElement() refuses the call, so lVal means something only with S_OK.
  role->vt = VT_EMPTY;
  return forElement(child, [&](LONG id) -> HRESULT {
    role->vt = VT_I4;
    role->lVal = roleOf(m_surface->accessible(id).role);
    return S_OK;
  });
}

HRESULT CalendarAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (state == nullptr) {
    return E_POINTER;
  }
  state->vt = VT_EMPTY;
  return forElement(child, [&](LONG id) -> HRESULT {
    state->vt = VT_I4;
    state->lVal = statesOf(m_surface->accessible(id));
    return S_OK;
  });
}

HRESULT CalendarAccessible::get_accHelp(VARIANT, BSTR* help) {
  if (help != nullptr) {
    *help = nullptr;
  }
  return m_surface == nullptr ? kDisconnected : S_FALSE;
}

HRESULT CalendarAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
  if (file != nullptr) {
    *file = nullptr;
  }
  if (topic != nullptr) {
    *topic = 0;
  }
  return m_surface == nullptr ? kDisconnected : S_FALSE;
}

HRESULT CalendarAccessible::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
  if (shortcut != nullptr) {
    *shortcut = nullptr;
  }
  return m_surface == nullptr ? kDisconnected : S_FALSE;
}

HRESULT CalendarAccessible::get_accFocus(VARIANT* focus) {
  if (focus == nullptr) {
    return E_POINTER;
  }
  focus->vt = VT_EMPTY;
  if (m_surface == nullptr) {
    return kDisconnected;
  }
  // The focused element is asked for only while the surface has the keyboard; otherwise the empty
  // VARIANT and S_FALSE say that nothing here has the focus.
  if (!m_surface->hasKeyboard()) {
    return S_FALSE;
  }
  focus->vt = VT_I4;
  focus->lVal = m_surface->focusedElement();
  return S_OK;
}

HRESULT CalendarAccessible::get_accSelection(VARIANT* selection) {
  if (selection == nullptr) {
    return E_POINTER;
  }
  selection->vt = VT_EMPTY;
  return m_surface == nullptr ? kDisconnected : S_FALSE;
}

HRESULT CalendarAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (action == nullptr) {
    return E_POINTER;
  }
  *action = nullptr;
  return forElement(child, [&](LONG id) -> HRESULT {
    const std::string_view name = m_surface->accessible(id).actionName;
    return name.empty() ? S_FALSE : text(std::string(name), action);
  });
}

HRESULT CalendarAccessible::accSelect(long flags, VARIANT child) {
  // SELFLAG_TAKEFOCUS is taken only on its own: combined with SELFLAG_TAKESELECTION, 1 | 2 = 3, it
  // fails the comparison.
  return forElement(child, [&](LONG id) -> HRESULT {
    // Nothing here is selected; the focus is all a screen reader can move.
    if (flags != SELFLAG_TAKEFOCUS) {
      return DISP_E_MEMBERNOTFOUND;
    }
    if (!m_surface->accessible(id).focusable) {
      return S_FALSE;
    }
    if (!m_surface->hasKeyboard()) {
      SetFocus(m_window);
    }
    try {
      m_surface->accessibleFocus(id);
    } catch (...) {
      // A C++ exception must not cross a COM call, so the error goes to holdError() and the caller
      // still gets S_OK.
      holdError(std::current_exception());
    }
    return S_OK;
  });
}

HRESULT CalendarAccessible::accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
    return E_POINTER;
  }
  return forElement(child, [&](LONG id) -> HRESULT {
    const Rect bounds = m_surface->accessible(id).bounds;
    // The bounds are in client coordinates, the answer in screen ones: with the client area's
    // corner at (100, 200), an element at (30, 40) is reported at (130, 240). Width and height
    // need no conversion.
    POINT corner{bounds.left, bounds.top};
    ClientToScreen(m_window, &corner);
    *left = corner.x;
    *top = corner.y;
    *width = bounds.width;
    *height = bounds.height;
    return S_OK;
  });
}

HRESULT CalendarAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
  if (end == nullptr) {
    return E_POINTER;
  }
  end->vt = VT_EMPTY;
  if (m_surface == nullptr) {
    return kDisconnected;
  }
  const LONG from = childOf(start);
  if (from < 0) {
    return E_INVALIDARG;
  }
  LONG to = 0;
  if (const std::optional<Direction> spatial = directionOf(direction)) {
    // Among the doors on the screen, as the arrow keys move.
    if (isDoorElement(from)) {
      // doorToward() gives back the starting door when it finds no other; that becomes 0, which
      // means no target from here on.
      const int found = m_surface->doorToward(from, *spatial);
      to = found != from ? found : 0;
    }
  } else {
    // First and last child are answered only for the area, next and previous only for its
    // children. The other pairings leave 0 and end in S_FALSE.
    switch (direction) {
      case NAVDIR_FIRSTCHILD:
        to = from == CHILDID_SELF ? 1 : 0;
        break;
      case NAVDIR_LASTCHILD:
        to = from == CHILDID_SELF ? kAccessibleChildCount : 0;
        break;
      case NAVDIR_NEXT:
      case NAVDIR_PREVIOUS:
        to = from != CHILDID_SELF ? m_surface->accessibleNeighbour(from, direction == NAVDIR_NEXT)
                                  : 0;
        break;
      default:
        return E_INVALIDARG;
    }
  }
  if (to == 0) {
    return S_FALSE;
  }
  end->vt = VT_I4;
  end->lVal = to;
  return S_OK;
}

HRESULT CalendarAccessible::accHitTest(long left, long top, VARIANT* child) {
  if (child == nullptr) {
    return E_POINTER;
  }
  child->vt = VT_EMPTY;
  if (m_surface == nullptr) {
    return kDisconnected;
  }
  POINT at{left, top};
  ScreenToClient(m_window, &at);
  RECT client;
  GetClientRect(m_window, &client);
  // PtInRect leaves out the right and bottom edges: in a client area 800 wide, x = 799 is inside
  // and x = 800 is not.
  if (!PtInRect(&client, at)) {
    return S_FALSE;
  }
  child->vt = VT_I4;
  child->lVal = m_surface->accessibleElementAt({at.x, at.y});
  return S_OK;
}

HRESULT CalendarAccessible::accDoDefaultAction(VARIANT child) {
  return forElement(child, [&](LONG id) -> HRESULT {
    if (m_surface->accessible(id).actionName.empty()) {
      return DISP_E_MEMBERNOTFOUND;
    }
    // The action runs as a key's handler does: its error is reported once it is over.
    try {
      m_surface->accessibleAction(id);
    } catch (...) {
      holdError(std::current_exception());
    }
    return S_OK;
  });
}

// The refusal is the same for each element, so the child's number is not checked.
HRESULT CalendarAccessible::put_accName(VARIANT, BSTR) {
  return m_surface == nullptr ? kDisconnected : DISP_E_MEMBERNOTFOUND;
}

HRESULT CalendarAccessible::put_accValue(VARIANT, BSTR) {
  return m_surface == nullptr ? kDisconnected : DISP_E_MEMBERNOTFOUND;
}

}  // namespace fp::win32
