// Is a screenshot a real picture? Its colours are counted on a coarse grid of 4 bits a channel.
import { PNG } from "pngjs";

export function describePicture(png) {
  const image = PNG.sync.read(png);
  const counts = new Map();
  let sampled = 0;
  for (let i = 0; i < image.data.length; i += 4 * 5) {
    const d = image.data;
    const key = ((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
    sampled++;
  }
  const shares = [...counts.values()].map((n) => n / sampled).sort((a, b) => b - a);
  return { width: image.width, height: image.height, colours: shares.length, shares: shares.slice(0, 16) };
}

// null for a plausible frame of the game, else what is wrong with it. A frame of an island has
// sea, sand, grass, people and the UI: many colours, several of them large, none filling it all.
export function realPictureProblem(picture, device) {
  const width = device.viewport.width * device.deviceScaleFactor;
  const height = device.viewport.height * device.deviceScaleFactor;
  if (picture.width !== width || picture.height !== height)
    return `the screenshot is ${picture.width}x${picture.height}, not ${width}x${height}`;
  if (picture.shares[0] > 0.85) return `one colour fills ${(100 * picture.shares[0]).toFixed(0)}% of it`;
  const large = picture.shares.filter((share) => share >= 0.01).length;
  if (picture.colours < 24 || large < 4)
    return `only ${picture.colours} colours, ${large} of them on 1% of it or more`;
  return null;
}
