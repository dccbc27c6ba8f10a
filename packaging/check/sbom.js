// node sbom.js SBOM DIR FILE...: the SBOM is valid CycloneDX, as
// CycloneDX's own library validates it, and names the FILEs of DIR and no
// other, each with the SHA-256 that the file has.
'use strict';
const fs = require('fs'), path = require('path'), crypto = require('crypto');
const { Validation } = require('@cyclonedx/cyclonedx-library');

const [sbom, dir, ...files] = process.argv.slice(2);
const fail = (what) => { console.error(`FAIL: sbom: ${sbom}: ${what}`); process.exit(1); };
const text = fs.readFileSync(sbom, 'utf8');
const bom = JSON.parse(text);
new Validation.JsonStrictValidator(bom.specVersion).validate(text).then(errors => {
	if (errors)
		fail(`not valid CycloneDX ${bom.specVersion}:\n${JSON.stringify(errors, null, 1)}`);
	const want = files.sort();
	const named = bom.components.map(c => c.name).sort();
	if (JSON.stringify(named) !== JSON.stringify(want))
		fail(`names ${named.join(' ')}\nwhere ${dir} holds ${want.join(' ')}`);
	for (const c of bom.components) {
		const file = path.join(dir, c.name);
		const sum = crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
		if (c.hashes[0].content !== sum)
			fail(`gives ${file} the SHA-256 ${c.hashes[0].content}; the file has ${sum}`);
	}
	console.log(`${sbom}: valid CycloneDX ${bom.specVersion}, ${named.length} files with the sums they have`);
});
