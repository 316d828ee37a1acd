// Writes the web page's guide.html: the README's user's guide (from its
// "## User's guide" to the next section), through Debian's node-marked, so
// that the page links to the guide the README keeps, never a copy of it.
//   node scripts/guide.js README.md OUTPUT.html
'use strict';
const fs = require('fs');
const { marked } = require('marked');

const [readme, output] = process.argv.slice(2);
if (!readme || !output) {
  console.error('usage: node scripts/guide.js README.md OUTPUT.html');
  process.exit(2);
}
const text = fs.readFileSync(readme, 'utf8');
const start = text.indexOf("\n## User's guide\n");
if (start < 0) {
  console.error(`guide.js: ${readme} has no "## User's guide"`);
  process.exit(1);
}
const after = text.indexOf('\n## ', start + 1);
// The pictures stay in the repository: the guide names them in words.
const guide = text.slice(start + 1, after < 0 ? text.length : after)
                  .replace(/!\[([^\]]*)\]\([^)]*\)/g, (_, alt) => `*(${alt.replace(/\s+/g, ' ')})*`);
const page = `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Triven: the user's guide</title>
<style>
body { margin: 0 auto; max-width: 46em; padding: 8px 16px 32px; background: #111; color: #ddd;
       font-family: sans-serif; line-height: 1.5; }
a { color: #8cf; }
table { border-collapse: collapse; }
th, td { border: 1px solid #444; padding: 2px 6px; text-align: left; }
code, pre { background: #222; }
pre { padding: 8px; overflow: auto; }
</style>
</head>
<body>
<p><a href="./">← トリヴェン Ver.3.0</a></p>
${marked.parse(guide)}</body>
</html>
`;
fs.writeFileSync(output, page);
