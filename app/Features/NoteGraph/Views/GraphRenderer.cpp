/*
 * Compiles two GLSL programs, one for lit meshes and one for textured label quads, uploads one
 * shared sphere mesh, one shared cylinder mesh and a unit quad once, then redraws the whole scene
 * each frame from GraphScene::displayedNodes(). draw() binds the mesh program and sets its
 * frame-wide uniforms, drawMesh() adds per-node uniforms, and drawLabel() switches to the label
 * program, so meshes must come before labels. Label images become textures cached by
 * QImage::cacheKey(); textures not asked for during a frame are dropped when it ends.
 */
#include "Features/NoteGraph/Views/GraphRenderer.h"

#include "Features/NoteGraph/GraphMesh.h"

#include <QLoggingCategory>

namespace mossleaf {

namespace {

// The fragment shader approximates sRGB with a 2.2 power: a 0.5 diffuse channel facing the light
// becomes 0.218 linear, times 0.7 + 0.9 gives 0.349, and encodes back to about 0.62; full white
// facing the light reaches 1.6 and is clamped to 1.
Q_LOGGING_CATEGORY(graphLog, "com.mossleaf.app.graph")

const char *meshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat3 normalMatrix;
out vec3 worldNormal;
void main()
{
    worldNormal = normalMatrix * normal;
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

// Lighting adds up in linear light; colours come and go as sRGB.
const char *meshFragmentShader = R"(#version 330 core
in vec3 worldNormal;
uniform vec4 diffuse;
uniform vec4 emission;
uniform bool lit;
uniform vec3 lightDirection;
uniform float ambient;
uniform float directional;
out vec4 fragColor;
void main()
{
    if (!lit) {
        fragColor = diffuse;
        return;
    }
    float facing = max(dot(normalize(worldNormal), lightDirection), 0.0);
    vec3 albedo = pow(diffuse.rgb, vec3(2.2));
    vec3 glow = pow(emission.rgb, vec3(2.2)) * emission.a;
    vec3 linear = albedo * (ambient + directional * facing) + glow;
    fragColor = vec4(pow(min(linear, vec3(1.0)), vec3(1.0 / 2.2)), diffuse.a);
}
)";

// corner runs over the unit square and is scaled by size in model space; the y flip makes corner
// (0,0) sample texture coordinate (0,1).
const char *labelVertexShader = R"(#version 330 core
layout(location = 0) in vec2 corner;
uniform mat4 model;
uniform mat4 viewProjection;
uniform vec2 size;
out vec2 textureCoordinate;
void main()
{
    textureCoordinate = vec2(corner.x, 1.0 - corner.y);
    gl_Position = viewProjection * model * vec4(corner * size, 0.0, 1.0);
}
)";

// Discarding nearly transparent texels keeps them out of the depth buffer, so a label's empty
// margin does not hide what is drawn behind it later.
const char *labelFragmentShader = R"(#version 330 core
in vec2 textureCoordinate;
uniform sampler2D image;
uniform vec4 color;
out vec4 fragColor;
void main()
{
    float alpha = texture(image, textureCoordinate).a * color.a;
    if (alpha < 0.02)
        discard;
    fragColor = vec4(color.rgb, alpha);
}
)";

// Failure is only logged; the program is still used afterwards. The || chain stops at the first
// failing step, so a bad vertex shader skips the fragment shader and linking.
void build(QOpenGLShaderProgram &program, const char *vertex, const char *fragment)
{
    if (!program.addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
        !program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program.link())
        qCWarning(graphLog) << "graph shader failed:" << program.log();
}

} // namespace

GraphRenderer::GraphRenderer()
{
    // Needs a current OpenGL context, since every call below creates or queries objects in it.
    initializeOpenGLFunctions();
    // Replaces the 1024 default with this GPU's limit, which texture() uses to shrink oversized
    // titles.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    build(m_meshProgram, meshVertexShader, meshFragmentShader);
    build(m_labelProgram, labelVertexShader, labelFragmentShader);
    upload(m_sphere, GraphMesh::sphere(sphereSegments));
    upload(m_cylinder, GraphMesh::cylinder(cylinderSegments));

    m_quadArray = std::make_unique<QOpenGLVertexArrayObject>();
    m_quadArray->create();
    // The buffer and attribute 0 are set while the vertex array is bound, so drawLabel() only
    // needs to bind m_quadArray.
    m_quadArray->bind();
    // As a triangle strip, these four corners form two triangles covering the whole unit square.
    const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    m_quad.create();
    m_quad.bind();
    m_quad.allocate(corners, sizeof(corners));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    m_quadArray->release();
}

GraphRenderer::~GraphRenderer() = default;

void GraphRenderer::upload(Mesh &mesh, const GraphMesh &source)
{
    // Binding the index buffer while the vertex array is bound records it in that array, so
    // drawMesh() binds only the array before glDrawElements.
    mesh.vertexArray = std::make_unique<QOpenGLVertexArrayObject>();
    mesh.vertexArray->create();
    mesh.vertexArray->bind();
    mesh.vertices.create();
    mesh.vertices.bind();
    mesh.vertices.allocate(source.vertices.constData(),
                           int(source.vertices.size() * sizeof(GraphMesh::Vertex)));
    mesh.indices.create();
    mesh.indices.bind();
    mesh.indices.allocate(source.indices.constData(), int(source.indices.size() * sizeof(quint32)));
    mesh.indexCount = int(source.indices.size());
    glEnableVertexAttribArray(0);
    // Positions are read from the start of each vertex; normals are read from the normal member's
    // offset, both strided by the whole vertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GraphMesh::Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GraphMesh::Vertex),
                          reinterpret_cast<void *>(offsetof(GraphMesh::Vertex, normal)));
    mesh.vertexArray->release();
}

QOpenGLTexture *GraphRenderer::texture(const QImage &image)
{
    // Equal cache keys come from the same QImage data, so an unchanged title reuses its GPU
    // texture from the previous frame.
    const qint64 key = image.cacheKey();
    std::shared_ptr<QOpenGLTexture> texture = m_textures.value(key);
    if (!texture) {
        // A title wider than this GPU's largest texture is drawn smaller, still whole.
        const QImage fitting = image.width() > m_maxTextureSize || image.height() > m_maxTextureSize
                                   ? image.scaled(m_maxTextureSize, m_maxTextureSize,
                                                  Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                   : image;
        texture = std::make_shared<QOpenGLTexture>(fitting, QOpenGLTexture::GenerateMipMaps);
        texture->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
        texture->setMagnificationFilter(QOpenGLTexture::Linear);
        texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    }
    // Copying into m_usedTextures marks the texture as needed this frame; draw() keeps only these.
    // Example: frame 1 uses A and B, frame 2 only B, so A's texture is freed at the end of frame
    // 2.
    m_usedTextures.insert(key, texture);
    return texture.get();
}

void GraphRenderer::drawMesh(const Mesh &mesh, const GraphScene::DisplayedNode &node,
                             const QMatrix4x4 &model)
{
    // Assumes m_meshProgram is already bound and its frame-wide uniforms are set by draw().
    m_meshProgram.setUniformValue("model", model);
    m_meshProgram.setUniformValue("normalMatrix", model.normalMatrix());
    m_meshProgram.setUniformValue("diffuse", node.material.diffuse);
    m_meshProgram.setUniformValue("emission", node.material.emission);
    m_meshProgram.setUniformValue("lit", GLint(node.material.lit));
    mesh.vertexArray->bind();
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    mesh.vertexArray->release();
}

void GraphRenderer::drawLabel(const GraphScene::DisplayedNode &node,
                              const QMatrix4x4 &viewProjection)
{
    m_labelProgram.bind();
    m_labelProgram.setUniformValue("model", node.worldTransform);
    m_labelProgram.setUniformValue("viewProjection", viewProjection);
    m_labelProgram.setUniformValue("size", QSizeF(node.labelSize));
    m_labelProgram.setUniformValue("color", node.material.diffuse);
    m_labelProgram.setUniformValue("image", 0);
    // The image sampler reads unit 0, so the texture is bound there.
    texture(node.labelImage)->bind(0);
    m_quadArray->bind();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    m_quadArray->release();
}

void GraphRenderer::draw(const GraphScene &scene, const QSize &pixelSize)
{
    // pixelSize is in device pixels, not widget units.
    glViewport(0, 0, pixelSize.width(), pixelSize.height());
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Depth testing and blending are set every frame, because other code may change this state
    // between frames.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const QMatrix4x4 viewProjection = scene.projectionMatrix() * scene.viewMatrix();
    // Each kind pass walks the full list and skips nodes of the other kinds.
    const QList<GraphScene::DisplayedNode> nodes = scene.displayedNodes();

    m_meshProgram.bind();
    m_meshProgram.setUniformValue("viewProjection", viewProjection);
    // The directional light sits at (40, 50, 70) and shines at the origin.
    m_meshProgram.setUniformValue("lightDirection", QVector3D(40, 50, 70).normalized());
    m_meshProgram.setUniformValue("ambient", ambientLight);
    m_meshProgram.setUniformValue("directional", directionalLight);
    // Opaque spheres first, so the translucent cylinders blend over them.
    for (const GraphScene::Geometry kind :
         {GraphScene::Geometry::Sphere, GraphScene::Geometry::Cylinder}) {
        for (const GraphScene::DisplayedNode &node : nodes) {
            if (node.geometry != kind)
                continue;
            QMatrix4x4 model = node.worldTransform;
            // A sphere is scaled evenly by its radius; a cylinder is scaled by radius across and
            // by height along its y axis.
            if (kind == GraphScene::Geometry::Sphere)
                model.scale(node.radius);
            else
                model.scale(node.radius, node.height, node.radius);
            drawMesh(kind == GraphScene::Geometry::Sphere ? m_sphere : m_cylinder, node, model);
        }
    }
    // Labels in render order, so the highlighted one comes last.
    for (const GraphScene::DisplayedNode &node : nodes) {
        if (node.geometry == GraphScene::Geometry::Label)
            drawLabel(node, viewProjection);
    }
    // Textures not requested during this frame lose their last owner here; m_usedTextures starts
    // the next frame empty.
    m_textures = std::exchange(m_usedTextures, {});
}

} // namespace mossleaf
