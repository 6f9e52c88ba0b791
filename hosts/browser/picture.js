// The game's pictures onto the canvas, in the build with threads
// (hosts/browser/page_link.h): page.js hands this worker the canvas and the
// memory the game shares, and the worker puts each new picture the game
// writes there onto the canvas, waiting in between for the game to say that
// one came. So neither the page's thread nor the game's draws, and a screen
// at rest wakes nothing.
onmessage = function (e) {
  const link = e.data;
  const context = link.canvas.getContext("2d", { alpha: false });
  const image = context.createImageData(link.canvas.width, link.canvas.height);
  const words = new Int32Array(link.memory);
  const bytes = new Uint8Array(link.memory);
  const serial = link.serial >> 2, size = link.pixels * 4;
  let shown = 0;

  function look() {
    const now = Atomics.load(words, serial);
    if (now !== shown) {
      shown = now;
      const at = link.picture + (now & 1) * size;
      image.data.set(bytes.subarray(at, at + size));
      context.putImageData(image, 0, 0);
    }
    // The worker's turn ends between pictures, which puts them out.
    if (Atomics.waitAsync) {
      const wait = Atomics.waitAsync(words, serial, shown);
      if (wait.async)
        wait.value.then(look);
      else
        setTimeout(look, 0);
    } else {
      setTimeout(look, 8);
    }
  }
  look();
};
