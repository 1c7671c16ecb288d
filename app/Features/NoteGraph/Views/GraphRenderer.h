/*
 * Declares the OpenGL renderer for the note graph: the two shader programs, the shared sphere and
 * cylinder meshes, the label quad and a per-frame label texture cache. Every member holds GPU
 * objects of the context current at construction, so it must be destroyed while that context is
 * current.
 */
#pragma once

#include "Features/NoteGraph/GraphScene.h"

#include <QColor>
#include <QHash>
#include <QOpenGLBuffer>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLVertexArrayObject>
#include <memory>

namespace mossleaf {

struct GraphMesh;

// Draws a GraphScene with OpenGL 3.3 core: lit spheres, unlit cylinders, then the labels as
// camera-facing textured quads in render order. Lives while its context is current.
class GraphRenderer : protected QOpenGLExtraFunctions
{
public:
    // Segment counts go to GraphMesh when the shared meshes are built; higher values mean more
    // triangles per node.
    static constexpr int sphereSegments = 32;
    static constexpr int cylinderSegments = 8;
    // Ambient and directional add up to 1.6, so fully lit surfaces are clamped to their colour in
    // the shader.
    static constexpr float ambientLight = 0.7f;
    static constexpr float directionalLight = 0.9f;

    GraphRenderer();
    ~GraphRenderer();

    void draw(const GraphScene &scene, const QSize &pixelSize);

private:
    struct Mesh
    {
        // Held by pointer, so it can be created once a context is current and not before.
        std::unique_ptr<QOpenGLVertexArrayObject> vertexArray;
        QOpenGLBuffer vertices{QOpenGLBuffer::VertexBuffer};
        QOpenGLBuffer indices{QOpenGLBuffer::IndexBuffer};
        int indexCount = 0;
    };

    void upload(Mesh &mesh, const GraphMesh &source);
    void drawMesh(const Mesh &mesh, const GraphScene::DisplayedNode &node, const QMatrix4x4 &model);
    void drawLabel(const GraphScene::DisplayedNode &node, const QMatrix4x4 &viewProjection);
    QOpenGLTexture *texture(const QImage &image);

    QOpenGLShaderProgram m_meshProgram;
    QOpenGLShaderProgram m_labelProgram;
    Mesh m_sphere;
    Mesh m_cylinder;
    std::unique_ptr<QOpenGLVertexArrayObject> m_quadArray;
    QOpenGLBuffer m_quad{QOpenGLBuffer::VertexBuffer};
    // Textures kept from the previous frame; m_usedTextures collects those requested during the
    // frame being drawn and replaces this map when draw() ends.
    QHash<qint64, std::shared_ptr<QOpenGLTexture>> m_textures;
    QHash<qint64, std::shared_ptr<QOpenGLTexture>> m_usedTextures;
    // Used only until the constructor queries GL_MAX_TEXTURE_SIZE.
    int m_maxTextureSize = 1024;
};

} // namespace mossleaf
