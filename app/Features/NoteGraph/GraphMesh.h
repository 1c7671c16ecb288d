#pragma once

#include <QList>
#include <QVector3D>

namespace mossleaf {

// Triangle meshes of unit size for the renderer: positions with normals, and indices.
struct GraphMesh
{
    struct Vertex
    {
        QVector3D position;
        QVector3D normal;
    };

    QList<Vertex> vertices;
    QList<quint32> indices;

    // Radius 1 about the origin; as many rings as half the segments.
    static GraphMesh sphere(int segments);
    // Radius 1 and height 1 along y, centred on the origin, with both caps.
    static GraphMesh cylinder(int radialSegments);
};

} // namespace mossleaf
