#include "platform/core/math.h"

#include <cstdio>
#include <cstring>

namespace vn {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {
// A turn about a unit axis (0: x, 1: y, 2: z) as AngleAxis builds it, without normalising an axis that is
// already unit.
Quat AxisTurn(float degrees, int axis) {
  const float half = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  Quat q{0, 0, 0, std::cos(half)};
  (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = s;
  return q;
}
}  // namespace

Quat Quat::Euler(Vec3 d) {
  // z first, then x, then y, all about the fixed axes: q = qy * qx * qz. Most angles seen are turns about
  // z alone (lines spinning every frame): a zero angle is an identity factor and is left out.
  if (d.x == 0 && d.y == 0) return AxisTurn(d.z, 2).Normalized();
  Quat qx = AxisTurn(d.x, 0);
  Quat qy = AxisTurn(d.y, 1);
  Quat qz = AxisTurn(d.z, 2);
  return (qy * qx * qz).Normalized();
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 359.9995f) r = 0;
  return r;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz, so R12 = -sin(x), R02/R22 give y and R10/R11 give z.
  Quat q = Normalized();
  float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float r01 = 2 * (q.x * q.y - q.w * q.z);
  float r02 = 2 * (q.x * q.z + q.w * q.y);
  float r10 = 2 * (q.x * q.y + q.w * q.z);
  float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float r12 = 2 * (q.y * q.z - q.w * q.x);
  float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float sx = Clamp(-r12, -1.0f, 1.0f);
  float ex = std::asin(sx), ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {  // gimbal lock: fold z into y
    ey = std::atan2(r01 * sx, r00);
    ez = 0;
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  // Squared lengths are tested before taking roots, and each normalisation divides once.
  const float f2 = forward.Dot(forward);
  if (!(f2 > 1e-24f)) return Identity();
  const Vec3 f = forward * (1.0f / std::sqrt(f2));
  const Vec3 across = up.Cross(f);
  const float r2 = across.Dot(across);
  const Vec3 r = r2 > 1e-24f ? across * (1.0f / std::sqrt(r2)) : Vec3{1, 0, 0};
  const Vec3 u = f.Cross(r);
  // Matrix columns r, u, f -> quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2, inv = 1.0f / s;
    q = {(m21 - m12) * inv, (m02 - m20) * inv, (m10 - m01) * inv, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2, inv = 1.0f / s;
    q = {0.25f * s, (m01 + m10) * inv, (m02 + m20) * inv, (m21 - m12) * inv};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2, inv = 1.0f / s;
    q = {(m01 + m10) * inv, 0.25f * s, (m12 + m21) * inv, (m02 - m20) * inv};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2, inv = 1.0f / s;
    q = {(m02 + m20) * inv, (m12 + m21) * inv, 0.25f * s, (m10 - m01) * inv};
  }
  return q.Normalized();
}

uint32_t Color::ToRGBA8() const {
  auto c = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
  return (c(r) << 24) | (c(g) << 16) | (c(b) << 8) | c(a);
}

bool Color::FromHex(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      char ch = text[1 + i * 2 + k];
      unsigned d;
      if (ch >= '0' && ch <= '9') d = ch - '0';
      else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
      else return false;
      byte = byte * 16 + d;
    }
    v[i] = byte;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  Vec3 cx = r * Vec3{s.x, 0, 0};
  Vec3 cy = r * Vec3{0, s.y, 0};
  Vec3 cz = r * Vec3{0, 0, s.z};
  Mat4 out;
  float v[16] = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
  std::memcpy(out.m, v, sizeof v);
  return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = sum;
    }
  return r;
}

Mat4 Mat4::InverseAffine() const {
  // General 3x3 inverse (scale may be non-uniform), then the translation.
  float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Mat4 r;
  if (std::fabs(det) < 1e-20f) return r;
  float inv = 1.0f / det;
  float n[9] = {A * inv, -(b * i - c * h) * inv, (b * f - c * e) * inv,
                B * inv, (a * i - c * g) * inv, -(a * f - c * d) * inv,
                C * inv, -(a * h - b * g) * inv, (a * e - b * d) * inv};
  // n is row-major: n[row*3+col]
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) r.m[col * 4 + row] = n[row * 3 + col];
  Vec3 t{m[12], m[13], m[14]};
  Vec3 it = r.MultiplyVector(t);
  r.m[12] = -it.x; r.m[13] = -it.y; r.m[14] = -it.z;
  return r;
}

}  // namespace vn
