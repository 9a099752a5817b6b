#!/bin/sh
# Validates library documents against the schema with xmllint: the sample
# library and every canonical-*.xml in DIR must pass, every
# not-canonical-*.xml must be refused.
# Usage: validate-libraries.sh SCHEMA SAMPLE DIR
set -u
schema=$1
sample=$2
dir=$3
status=0
for file in "$sample" "$dir"/canonical-*.xml; do
    if ! xmllint --noout --schema "$schema" "$file"; then
        echo "FAIL: $file does not validate" >&2
        status=1
    fi
done
for file in "$dir"/not-canonical-*.xml; do
    if xmllint --noout --schema "$schema" "$file" >/dev/null 2>&1; then
        echo "FAIL: $file validates, but the schema must refuse it" >&2
        status=1
    else
        echo "$file refused, as it must be"
    fi
done
exit $status
