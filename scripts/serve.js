// A static file server for the web page, on 127.0.0.1 only:
//   node scripts/serve.js DIRECTORY [PORT]
// PORT 0 takes any free port. Prints the address once it listens. The
// browser tests and the benchmark start it in their own process (serve()).
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves `directory`; resolves to the server once it listens.
function serve(directory, port) {
  const root = path.resolve(directory);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(request.method === 'HEAD' ? undefined : data);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (require.main === module) {
  const directory = process.argv[2] || '.';
  const port = process.argv[3] || '8080';
  if (!/^[0-9]{1,5}$/.test(port) || Number(port) > 65535) {
    console.error(`serve.js: the port must be a number from 0 to 65535, not ${JSON.stringify(port)}`);
    process.exit(2);
  }
  serve(directory, Number(port)).then((server) => {
    console.log(`serving ${path.resolve(directory)} at http://127.0.0.1:${server.address().port}/`);
    console.log('Ctrl+C stops it.');
  }, (error) => {
    // web.sh takes the port from TRIVEN_WEB_PORT: name the way out.
    if (error.code === 'EADDRINUSE')
      console.error(`serve.js: port ${port} on 127.0.0.1 is already in use: choose another ` +
                    'with TRIVEN_WEB_PORT (for example TRIVEN_WEB_PORT=8081, or 0 for any free port)');
    else if (error.code === 'EACCES')
      console.error(`serve.js: port ${port} needs privileges: choose one above 1023 with TRIVEN_WEB_PORT`);
    else
      console.error(`serve.js: ${error.message}`);
    process.exit(1);
  });
}

module.exports = { serve };
