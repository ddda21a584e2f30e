// Keeps the test_support library non-empty until the first builder lands.
namespace TestSupport
{
int gSupportLinked = 0;
}
