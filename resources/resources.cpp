// The resource objects are attached to this library by qt_add_resources; this unit only gives it a body.
namespace qln {
int resourcesLinked()
{
    return 1;
}
}
