#pragma once

namespace Tavo
{

class ListListener
{
public:
    virtual ~ListListener() = default;

    virtual void ListClicked(int id, int line, int clickCount) = 0;
    // The list left the widget manager.
    virtual void ListClosed(int id) = 0;
    // -1 stands for no line.
    virtual void ListHiliteChanged(int id, int oldLine, int newLine) = 0;
};

} // namespace Tavo
