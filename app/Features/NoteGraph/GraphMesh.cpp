/*
 * Builds a unit sphere and a unit cylinder as vertex grids with index lists of triangles, three
 * indices per triangle.
 */
#include "Features/NoteGraph/GraphMesh.h"

#include <cmath>
#include <numbers>

namespace mossleaf {

GraphMesh GraphMesh::sphere(int segments)
{
    GraphMesh mesh;
    // Vertices form rings + 1 rows of segments + 1, the last column repeating the first at phi =
    // 2π so each quad indexes its neighbour without wrapping; 16 segments give 153 vertices and
    // 768 indices.
    const int rings = segments / 2;
    for (int ring = 0; ring <= rings; ++ring) {
        const float theta = float(std::numbers::pi * ring / rings);
        for (int segment = 0; segment <= segments; ++segment) {
            const float phi = float(2 * std::numbers::pi * segment / segments);
            // theta runs from the top pole (y = 1) to the bottom (y = -1); on a unit sphere a
            // position is also its normal.
            const QVector3D point(std::sin(theta) * std::cos(phi), std::cos(theta),
                                  std::sin(theta) * std::sin(phi));
            mesh.vertices.append({point, point});
        }
    }
    const quint32 stride = quint32(segments + 1);
    for (quint32 ring = 0; ring < quint32(rings); ++ring) {
        for (quint32 segment = 0; segment < quint32(segments); ++segment) {
            const quint32 a = ring * stride + segment;
            const quint32 b = a + stride;
            // Two triangles per quad between this ring and the next.
            mesh.indices.append({a, a + 1, b, b, a + 1, b + 1});
        }
    }
    return mesh;
}

GraphMesh GraphMesh::cylinder(int radialSegments)
{
    GraphMesh mesh;
    for (int segment = 0; segment <= radialSegments; ++segment) {
        const float phi = float(2 * std::numbers::pi * segment / radialSegments);
        const QVector3D normal(std::cos(phi), 0, std::sin(phi));
        // Each step adds a bottom and a top vertex, so segment s starts at index 2s; side vertices
        // take the radial normal.
        mesh.vertices.append({normal + QVector3D(0, -0.5f, 0), normal});
        mesh.vertices.append({normal + QVector3D(0, 0.5f, 0), normal});
    }
    for (quint32 segment = 0; segment < quint32(radialSegments); ++segment) {
        const quint32 a = segment * 2;
        mesh.indices.append({a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    // Caps get their own rim vertices so they can carry flat normals, (0, -1, 0) and (0, 1, 0)
    // from y * 2.
    for (const float y : {-0.5f, 0.5f}) {
        const QVector3D normal(0, y * 2, 0);
        const quint32 centre = quint32(mesh.vertices.size());
        mesh.vertices.append({QVector3D(0, y, 0), normal});
        for (int segment = 0; segment <= radialSegments; ++segment) {
            const float phi = float(2 * std::numbers::pi * segment / radialSegments);
            mesh.vertices.append({QVector3D(std::cos(phi), y, std::sin(phi)), normal});
        }
        for (quint32 segment = 0; segment < quint32(radialSegments); ++segment)
            mesh.indices.append({centre, centre + 1 + segment, centre + 2 + segment});
    }
    return mesh;
}

} // namespace mossleaf
